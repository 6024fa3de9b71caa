// Undo and redo of fontedit's page. A step is the changes it made (font.js's applyChange),
// which hold only the records they replaced and put in, never a copy of the font; a step may
// be continued, as a stroke is, so that a whole drag is undone at once. The oldest steps past
// UNDO_STEPS are forgotten.
import { applyChange, reverseChange } from "./font.js";

export const UNDO_STEPS = 1000;

function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

export class History {
  constructor(limit = UNDO_STEPS) {
    this.limit = limit;
    this.done = []; // each step a list of changes, in the order made
    this.undone = [];
  }

  clear() {
    this.done.length = 0;
    this.undone.length = 0;
  }

  // A new step of one change.
  push(change) {
    this.done.push([change]);
    if (this.done.length > this.limit) this.done.shift();
    this.undone.length = 0;
  }

  // A change that belongs to the last step. One that changes again the records the step's
  // last change put in is folded into it, so that a stroke over one glyph keeps one record
  // before and one after, however long it is.
  extend(change) {
    const step = this.done[this.done.length - 1];
    if (!step) return this.push(change);
    const last = step[step.length - 1];
    if (last.at === change.at && sameBytes(last.inserted, change.removed)) {
      step[step.length - 1] = { at: last.at, removed: last.removed, inserted: change.inserted };
    } else {
      step.push(change);
    }
    this.undone.length = 0;
  }

  // The font before the last step, given the font after it; null if there is none.
  undo(font) {
    const step = this.done.pop();
    if (!step) return null;
    const before = this.replay(font, step.map(reverseChange).reverse());
    if (before) this.undone.push(step);
    return before;
  }

  redo(font) {
    const step = this.undone.pop();
    if (!step) return null;
    const after = this.replay(font, step);
    if (after) this.done.push(step);
    return after;
  }

  // A font that the steps were not made on (which no caller gives) ends them all.
  replay(font, changes) {
    for (const change of changes) {
      const result = applyChange(font, change);
      if (!result.font) {
        this.clear();
        return null;
      }
      font = result.font;
    }
    return font;
  }
}
