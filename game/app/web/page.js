// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// page: the game in the page. A game starts when the page opens, at the terminal, which has
// the keyboard's focus; each game is a fresh instance of the program, as a system starts a
// process for each run, so every game draws the same winning numbers as a game on Linux. The
// buttons start another game, show the history of guess.txt, download it and clear it. What
// goes wrong outside the game is said once, in the status line below the terminal.

import createGuessingGame from './guessinggame.js';
import { Tty } from './tty.js';
import { Run } from './host.js';
import { codes, Storage, storageMessage } from './storage.js';
import { adoptInlineStyles } from './styles.js';

const logName = 'guess.txt';
// The widest screen the game draws is its banner, 120 columns: a terminal wider than that shows
// nothing more.
const maxColumns = 120;
// How long the page waits for another tab's record before it reads or clears the log anyway.
const lockWaitMs = 1000;

const view = document.getElementById('terminal');
const statusLine = document.getElementById('status');
const buttons = {
    newGame: document.getElementById('new-game'),
    history: document.getElementById('history'),
    download: document.getElementById('download'),
    clear: document.getElementById('clear'),
};

function say(text, failure = false) {
    statusLine.textContent = text;
    statusLine.classList.toggle('failure', failure);
}

// The page's state, which its style and its tests read: loading, waiting (for the player's
// line), running, or over (no game runs).
function setState(state) {
    view.dataset.state = state;
}

adoptInlineStyles(document);

// A colour of the page's style sheet.
function colour(name) {
    return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
}

const narrow = window.matchMedia('(max-width: 40rem)');
const term = new window.Terminal({
    convertEol: true,
    cursorBlink: true,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: narrow.matches ? 12 : 15,
    scrollback: 10000,
    theme: Object.fromEntries(['background', 'foreground', 'cursor'].map((part) => [part, colour(`--terminal-${part}`)])),
});
const fit = new window.FitAddon.FitAddon();
term.loadAddon(fit);
term.open(view);

// The terminal fills the width it is given, up to the widest screen, and the height left.
function resize() {
    const size = fit.proposeDimensions();
    if (!size || !Number.isFinite(size.cols) || !Number.isFinite(size.rows)) return;
    const cols = Math.max(2, Math.min(size.cols, maxColumns));
    const rows = Math.max(2, size.rows);
    if (cols !== term.cols || rows !== term.rows) term.resize(cols, rows);
}
resize();
new ResizeObserver(resize).observe(view);
narrow.addEventListener('change', () => {
    term.options.fontSize = narrow.matches ? 12 : 15;
    resize();
});
// A tap brings the keyboard up, as a click gives the terminal the keys.
view.addEventListener('click', () => term.focus());
term.focus();

const tty = new Tty(term);
tty.onWait = (waiting) => {
    if (current) setState(waiting ? 'waiting' : 'running');
};
const storage = new Storage('storage-worker.js');

// The program, compiled once; each game instantiates it anew.
const program = fetch('guessinggame.wasm')
    .then((response) => {
        if (!response.ok) throw new Error(`the server answered ${response.status} ${response.statusText}`.trim());
        return response.arrayBuffer();
    })
    .then((bytes) => WebAssembly.compile(bytes));

let current = null; // the game that runs: { run, done }

// Starts the program with args after its name: a promise of its exit status once it has ended
// (null when it could not run, which the status line says), which ended is told.
function launch(args, ended) {
    const run = new Run(tty, storage, () => term.cols);
    tty.attach(run);
    const done = runProgram(run, args).then((status) => {
        run.finish();
        tty.attach(null);
        current = null;
        setState('over');
        if (status !== null) ended(status);
        return status;
    });
    current = { run, done };
    setState('running');
    return done;
}

async function runProgram(run, args) {
    // A game starts on a line of its own, as a shell's next prompt would.
    await tty.settled();
    if (term.buffer.active.cursorX !== 0) tty.output(new TextEncoder().encode('\n'));
    let module;
    try {
        const compiled = await program;
        // An instance that cannot be made fails the program's start, which would wait for it.
        let refuse;
        const refused = new Promise((resolve, reject) => {
            refuse = reject;
        });
        module = await Promise.race([refused, createGuessingGame({
            host: run.host(),
            instantiateWasm: (imports, receive) => {
                WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), refuse);
                return {};
            },
            // Standard error goes to the terminal, a line at a time, as at a terminal.
            printErr: (line) => tty.output(new TextEncoder().encode(`${line}\n`)),
            print: (line) => tty.output(new TextEncoder().encode(`${line}\n`)),
        })]);
    } catch (error) {
        say(`The game could not be loaded: ${error?.message ?? error}. Reloading the page tries again.`, true);
        return null;
    }
    const argv = ['guessinggame', ...args];
    const table = module._malloc(4 * (argv.length + 1));
    argv.forEach((text, i) => {
        const size = module.lengthBytesUTF8(text) + 1;
        const copy = module._malloc(size);
        module.stringToUTF8(text, copy, size);
        module.HEAPU32[(table >> 2) + i] = copy;
    });
    module.HEAPU32[(table >> 2) + argv.length] = 0;
    try {
        return await module.ccall('main', 'number', ['number', 'number'], [argv.length, table], { async: true });
    } catch (error) {
        // A game that an interruption ended ends its process, as on Linux.
        if (error?.name === 'ExitStatus') return error.status;
        say(`The game stopped: ${error?.message ?? error}. New game starts another.`, true);
        return null;
    }
}

function gameEnded(status) {
    say(status === 0 ? 'The game is over: New game starts another.' : 'The game was ended: New game starts another.');
}

function historyShown(status) {
    if (status === 0) {
        say('The history of guess.txt is in the terminal: New game starts a game.');
    } else {
        say('The history could not be shown: the terminal says why. New game starts a game.', true);
    }
}

// Ends the game that runs, if one does, as an interruption ends it: its closing record is
// written and the farewell shown.
async function endGame() {
    if (!current) return;
    current.run.interrupt();
    await current.done;
}

async function newGame() {
    await endGame();
    say('');
    launch([], gameEnded);
}

async function showHistory() {
    await endGame();
    say('');
    await launch(['--history'], historyShown);
}

async function download() {
    const { code, bytes } = await storage.withLock(logName, lockWaitMs, () => storage.read(logName));
    if (code !== codes.ok) {
        if (code === codes.missing) {
            say('No game is recorded in this browser yet: there is no guess.txt to download.');
        } else {
            say(`guess.txt could not be read: ${storageMessage(code)}.`, true);
        }
        return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = logName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    say(`guess.txt is downloaded: ${bytes.length} bytes.`);
}

async function clearLog() {
    const running = current !== null;
    const question = running
        ? 'Clear guess.txt? Every game recorded in it is lost, and the game being played ends first.'
        : 'Clear guess.txt? Every game recorded in it is lost.';
    if (!window.confirm(question)) return;
    await endGame();
    const code = await storage.withLock(logName, lockWaitMs, () => storage.clear(logName));
    if (code !== codes.ok) {
        say(`guess.txt could not be cleared: ${storageMessage(code)}.`, true);
        return;
    }
    say('guess.txt is cleared.');
    if (running) launch([], gameEnded);
}

// One action of the buttons at a time, the buttons off meanwhile. A game that an action starts
// plays on after it.
let acting = false;
function act(action) {
    return async () => {
        if (acting) return;
        acting = true;
        for (const button of Object.values(buttons)) button.disabled = true;
        try {
            await action();
        } finally {
            acting = false;
            for (const button of Object.values(buttons)) button.disabled = false;
            term.focus();
        }
    };
}

buttons.newGame.addEventListener('click', act(newGame));
buttons.history.addEventListener('click', act(showHistory));
buttons.download.addEventListener('click', act(download));
buttons.clear.addEventListener('click', act(clearLog));

if (typeof WebAssembly !== 'object') {
    say('This browser cannot play the game: it runs no WebAssembly.', true);
    setState('over');
} else {
    launch([], gameEnded);
}

// Kept for offline play once the site has been visited; a site served over plain HTTP from
// another machine has no service worker, and plays online only.
if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
}
