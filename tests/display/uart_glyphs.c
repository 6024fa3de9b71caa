/* Firmware for an ATmega328P at 16 MHz: finds every character's glyph in font.h through the
 * header's lookup table, reads it from flash with pgm_read_byte and sends it over the UART,
 * one line of hexadecimal digits a glyph, as its record in font.dat. Then it sleeps with
 * interrupts off, which ends a simulation. */
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>

#include "font.h"

static void send(unsigned char c)
{
    while (!(UCSR0A & (1 << UDRE0)))
        ;
    UDR0 = c;
}

static void send_digit(unsigned char digit)
{
    send((unsigned char)(digit < 10 ? '0' + digit : 'A' - 10 + digit));
}

int main(void)
{
    unsigned int character, i;
    UBRR0 = 1; /* 1 Mbit/s, at double speed */
    UCSR0A = 1 << U2X0;
    UCSR0B = 1 << TXEN0;
    UCSR0C = 3 << UCSZ00;
    for (character = FONT_FIRST_CHARACTER; character <= FONT_LAST_CHARACTER; ++character) {
        unsigned int glyph = pgm_read_byte(&font_index[character - FONT_FIRST_CHARACTER]);
        if (glyph == FONT_NO_GLYPH)
            continue;
        for (i = 0; i < FONT_RECORD_SIZE; ++i) {
            unsigned char byte = pgm_read_byte(&font[glyph * FONT_RECORD_SIZE + i]);
            send_digit(byte >> 4);
            send_digit(byte & 15);
        }
        send('\n');
    }
    while (!(UCSR0A & (1 << TXC0)))
        ;
    cli();
    sleep_cpu();
    return 0;
}
