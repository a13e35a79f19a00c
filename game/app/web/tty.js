// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// tty: the line discipline of a terminal in its cooked mode, over the page's xterm.js.
//
// xterm.js hands on the keys as they are typed and shows only what it is given. A program at a
// terminal reads whole lines, which the system's terminal driver assembles while it echoes the
// keys: this does the same for the game, as Linux does with its defaults (stty sane, iutf8).
// - A key is echoed as typed; a control key that does nothing of its own as ^X, so that no key
//   can steer the terminal.
// - Backspace (DEL, or ^H) erases the last character, a whole UTF-8 one; ^U the line, ^W the
//   last word; ^V takes the next key as it is.
// - Enter (CR from xterm.js) and ^J end the line, which goes to the game with a line feed; ^D
//   hands on the line typed so far without one, or, on an empty line, ends the input.
// - ^C interrupts the game: ^C is echoed, and what was typed and not yet read is dropped.
// - Lines typed or pasted before the game asks wait as type-ahead, and are read as piped input
//   is, one line a read.
// The flow control keys (^S, ^Q), ^Z and ^\ do nothing here: no job control, no core dumps.

const encoder = new TextEncoder();

// A line holds at most this many bytes; keys beyond them are refused with a bell, as a line of
// Linux's terminal driver is refused past 4095 bytes and its line feed.
const maxLine = 4095;

// How a key is echoed: a C0 control or DEL in caret notation, a C1 control as '?'.
function echoOf(key) {
    const code = key.codePointAt(0);
    if (key === '\t') return key;
    if (code < 0x20) return `^${String.fromCharCode(code + 0x40)}`;
    if (code === 0x7f) return '^?';
    if (code >= 0x80 && code <= 0x9f) return '?';
    return key;
}

function isBlank(entry) {
    return entry.key === ' ' || entry.key === '\t';
}

export class Tty {
    // term: the xterm.js Terminal, whose keys this reads from now on.
    constructor(term) {
        this.term = term;
        this.reader = null; // the game that reads, while one runs
        this.lines = []; // typed-ahead lines, as bytes; null for an end of input
        this.editing = []; // the line being typed: one entry a key
        this.literal = false; // ^V came: the next key is taken as it is
        this.waiting = null; // how to wake the game that waits for a line
        this.held = null; // terminal writes that wait until an erase has found where to go
        this.outputs = 0; // how many pieces the game has written
        this.onWait = () => {};
        term.onData((data) => {
            for (const key of data) this.key(key);
        });
    }

    // The game that reads from now on, null for none: each game starts with nothing typed.
    // reader.interrupted tells whether it has been interrupted; reader.interrupt() interrupts it.
    attach(reader) {
        this.reader = reader;
        this.lines = [];
        this.editing = [];
        this.literal = false;
        this.wake();
    }

    // What the game writes, in order with the echo.
    output(bytes) {
        this.outputs += 1;
        this.write(() => this.term.write(bytes));
    }

    // Resolves once the terminal has shown everything written so far.
    settled() {
        return new Promise((resolve) => this.write(() => this.term.write('', resolve)));
    }

    // The game's reads. ready: whether a read would not wait. wait: resolves once it would not.
    // take: at most room bytes of the next line (empty at an end of input, or once interrupted).
    ready() {
        return this.reader === null || this.reader.interrupted || this.lines.length > 0;
    }

    wait() {
        if (this.ready()) return Promise.resolve();
        return new Promise((resolve) => {
            this.waiting = resolve;
            this.onWait(true);
        });
    }

    take(room) {
        if (this.reader === null || this.reader.interrupted || this.lines.length === 0) return new Uint8Array(0);
        const line = this.lines[0];
        if (line === null) {
            this.lines.shift();
            return new Uint8Array(0);
        }
        if (line.length <= room) {
            this.lines.shift();
            return line;
        }
        this.lines[0] = line.subarray(room);
        return line.subarray(0, room);
    }

    // Wakes a game that waits for a line, to find one, an end of input or its interruption.
    wake() {
        const resolve = this.waiting;
        this.waiting = null;
        if (resolve) {
            this.onWait(false);
            resolve();
        }
    }

    key(key) {
        if (this.reader === null) return;
        if (this.literal) {
            this.literal = false;
            this.insert(key);
            return;
        }
        switch (key) {
            case '\r':
            case '\n':
                this.endLine(true);
                return;
            case '\x7f':
            case '\b':
                this.erase(Math.min(1, this.editing.length));
                return;
            case '\x15':
                this.erase(this.editing.length);
                return;
            case '\x17':
                this.erase(this.lastWord());
                return;
            case '\x16':
                this.literal = true;
                return;
            case '\x03':
                this.interrupt();
                return;
            case '\x04':
                if (this.editing.length > 0) {
                    this.endLine(false);
                } else {
                    this.lines.push(null);
                    this.wake();
                }
                return;
            case '\x11':
            case '\x13':
            case '\x1a':
            case '\x1c':
                return;
            default:
                this.insert(key);
        }
    }

    insert(key) {
        const bytes = encoder.encode(key);
        const size = this.editing.reduce((sum, entry) => sum + entry.bytes.length, 0);
        if (size + bytes.length > maxLine) {
            this.write(() => this.term.write('\x07'));
            return;
        }
        // Where the key's echo starts, found once the terminal has shown what came before it.
        const entry = { key, bytes, start: null, outputs: this.outputs };
        this.editing.push(entry);
        this.write(() => this.echo(entry));
    }

    // Echoes a key of the line, noting where its echo starts once the terminal has shown what
    // came before it.
    echo(entry) {
        this.term.write('', () => {
            entry.start = this.cursor();
        });
        this.term.write(echoOf(entry.key));
    }

    endLine(feed) {
        const parts = this.editing.map((entry) => entry.bytes);
        if (feed) parts.push(encoder.encode('\n'));
        const line = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
        let at = 0;
        for (const part of parts) {
            line.set(part, at);
            at += part.length;
        }
        this.editing = [];
        this.lines.push(line);
        if (feed) this.write(() => this.term.write('\r\n'));
        this.wake();
    }

    // How many keys ^W erases: the blanks at the end of the line, then the word before them.
    lastWord() {
        let count = 0;
        const keys = this.editing;
        while (count < keys.length && isBlank(keys[keys.length - 1 - count])) count += 1;
        while (count < keys.length && !isBlank(keys[keys.length - 1 - count])) count += 1;
        return count;
    }

    // Erases the last count keys of the line, and their echo. Once the terminal has shown the
    // echo, the cursor goes back to where the line started, the screen is cleared from there and
    // what is left of the line is echoed again: so each character shows as the terminal draws
    // it, whatever its width, a combining mark joined to its letter, across wrapped rows. Were
    // the game to have written since the line started (type-ahead, while it stored a record),
    // its text is kept, and each key is taken back by a backspace, a blank and a backspace, as
    // Linux's terminal driver does.
    erase(count) {
        if (count === 0) return;
        const first = this.editing[0];
        const erased = this.editing.splice(this.editing.length - count, count);
        const kept = [...this.editing];
        const written = this.outputs !== first.outputs;
        this.write(() => {
            this.held = [];
            this.term.write('', () => {
                if (written) {
                    this.term.write(erased.map((entry) => '\b \b'.repeat(echoOf(entry.key).length)).join(''));
                } else {
                    this.term.write(`${this.moveTo(first.start)}\x1b[J`);
                    for (const entry of kept) this.echo(entry);
                }
                const held = this.held;
                this.held = null;
                for (const write of held) this.write(write);
            });
        });
    }

    // ^C: the game is interrupted, as by SIGINT, and the input not yet read is dropped.
    interrupt() {
        this.lines = [];
        this.editing = [];
        this.write(() => this.term.write('^C'));
        this.reader.interrupt();
        this.wake();
    }

    // Runs a write of the terminal's now, or after the erase that waits, in their order.
    write(action) {
        if (this.held) {
            this.held.push(action);
        } else {
            action();
        }
    }

    cursor() {
        const buffer = this.term.buffer.active;
        return { row: buffer.baseY + buffer.cursorY, column: buffer.cursorX };
    }

    // The escape sequences that move the cursor from where it is to `to`, a position taken by
    // cursor(). A position past the last column is that of the next row's start, where the next
    // character goes.
    moveTo(to) {
        let { row, column } = to;
        if (column >= this.term.cols) {
            row += 1;
            column = 0;
        }
        const here = this.cursor();
        const up = Math.min(here.row - row, this.term.buffer.active.cursorY);
        return (up > 0 ? `\x1b[${up}A` : '') + '\r' + (column > 0 ? `\x1b[${column}C` : '');
    }
}
