// Undo and redo of fontedit's page: the fonts before each step. A step may be continued, as
// a stroke is, so that a whole drag is undone at once.
export class History {
  constructor() {
    this.undone = [];
    this.done = [];
  }

  clear() {
    this.done.length = 0;
    this.undone.length = 0;
  }

  // before: the font that the step changed.
  push(before) {
    this.done.push(before);
    this.undone.length = 0;
  }

  // The font before the last step, given the font after it; null if there is none.
  undo(current) {
    if (this.done.length === 0) return null;
    this.undone.push(current);
    return this.done.pop();
  }

  redo(current) {
    if (this.undone.length === 0) return null;
    this.done.push(current);
    return this.undone.pop();
  }
}
