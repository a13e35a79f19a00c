// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// harness: what the browser tests share. The site served from a server of the test's own on
// localhost, a real browser (headless Chromium, driven by puppeteer-core) in a profile, home and
// temporary folder of its own, and the page played as a player plays it: keys typed at the
// terminal, buttons clicked, guess.txt downloaded.
//
// Run by CTest under the web preset, or by hand from the top of the tree after its build:
//   node --test game/tests/web/
// GUESSINGGAME_SITE (build/web/site), GUESSINGGAME_NODE_MODULES (build/web/npm/node_modules)
// and GUESSINGGAME_CHROMIUM (chromium on PATH) say where things are, when they are elsewhere.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../../..');
export const siteDir = process.env.GUESSINGGAME_SITE ?? path.join(sourceDir, 'build/web/site');
const modulesDir = process.env.GUESSINGGAME_NODE_MODULES ?? path.join(sourceDir, 'build/web/npm/node_modules');
const require = createRequire(path.join(modulesDir, 'noop.js'));
export const puppeteer = require('puppeteer-core');

export const logName = 'guess.txt';
// Text that the web console writes for keys: the echo of Enter, and of Ctrl-C.
export const enterEcho = '\r\n';
// The clear of the terminal, as the game writes it: ESC [H ESC [2J.
export const clear = '\x1b[H\x1b[2J';

const types = new Map([
    ['.html', 'text/html; charset=utf-8'],
    ['.js', 'text/javascript; charset=utf-8'],
    ['.css', 'text/css; charset=utf-8'],
    ['.wasm', 'application/wasm'],
    ['.json', 'application/json'],
    ['.webmanifest', 'application/manifest+json'],
    ['.svg', 'image/svg+xml'],
    ['.png', 'image/png'],
    ['.txt', 'text/plain; charset=utf-8'],
]);

// The page the tests use to reach the origin's storage and locks apart from the game.
const blankPath = '/blank-for-tests.html';

// Serves the site on 127.0.0.1, with nothing but each file's type: no header that the site
// could need. change(name, text) may give another text for a file (a test's own prelude to a
// script, say), and a file named in missing is not found. Every path asked is kept, in asked.
export async function serve({ change, missing = [] } = {}) {
    const asked = [];
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://localhost');
        asked.push(url.pathname);
        if (url.pathname === blankPath) {
            response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
            response.end('<!DOCTYPE html><title>blank</title>');
            return;
        }
        const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
        const file = path.join(siteDir, name);
        if (missing.includes(name) || !file.startsWith(siteDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404, { 'content-type': 'text/plain' });
            response.end('not found');
            return;
        }
        let body = fs.readFileSync(file);
        const changed = change?.(name, body.toString('utf8'));
        if (changed !== undefined) body = Buffer.from(changed);
        response.writeHead(200, { 'content-type': types.get(path.extname(name)) ?? 'application/octet-stream' });
        response.end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const port = server.address().port;
    const origin = `http://127.0.0.1:${port}`;
    return {
        port,
        origin,
        url: `${origin}/`,
        blank: `${origin}${blankPath}`,
        // The same site under another host name, which the browser maps to this server.
        as(host) {
            const named = `http://${host}:${port}`;
            return { ...this, origin: named, url: `${named}/`, blank: `${named}${blankPath}` };
        },
        asked,
        close: () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}

function onPath(names) {
    for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
        for (const name of names) {
            const file = path.join(folder, name);
            try {
                fs.accessSync(file, fs.constants.X_OK);
                return file;
            } catch {
                // not here
            }
        }
    }
    return null;
}

export function chromiumPath() {
    return process.env.GUESSINGGAME_CHROMIUM || onPath(['chromium', 'chromium-browser', 'google-chrome']);
}

export function firefoxPath() {
    return process.env.GUESSINGGAME_FIREFOX || onPath(['firefox-esr', 'firefox']);
}

const isRoot = process.getuid?.() === 0;

// A browser of its own: a profile, a home and a temporary folder made for it and removed with
// it, and none of the machine's network services asked (the machine's network is closed).
// args are Chromium's further arguments.
export async function launch({ browser = 'chrome', args: more = [] } = {}) {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'guessinggame-browser-'));
    const home = path.join(scratch, 'home');
    const tmp = path.join(scratch, 'tmp');
    const profile = path.join(scratch, 'profile');
    for (const folder of [home, tmp, profile]) fs.mkdirSync(folder);
    const env = { ...process.env, HOME: home, TMPDIR: tmp, XDG_CONFIG_HOME: path.join(home, '.config'),
                  XDG_CACHE_HOME: path.join(home, '.cache'), XDG_DATA_HOME: path.join(home, '.local/share') };
    let instance;
    if (browser === 'firefox') {
        instance = await puppeteer.launch({
            browser: 'firefox',
            executablePath: firefoxPath(),
            headless: true,
            userDataDir: profile,
            env,
            extraPrefsFirefox: { 'dom.storage_access.enabled': true },
        });
    } else {
        const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync'];
        // Chromium refuses to start as root with its sandbox; a player's browser keeps it.
        if (isRoot) args.push('--no-sandbox');
        args.push(...more);
        instance = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir: profile, args, env });
    }
    return {
        browser: instance,
        downloads: path.join(scratch, 'downloads'),
        close: async () => {
            await instance.close();
            fs.rmSync(scratch, { recursive: true, force: true });
        },
    };
}

// Before the page's own scripts: every write of the terminal is kept (the text it was given, in
// order: the game's output and the console's echo alike), and so is every breach of the page's
// Content-Security-Policy.
function watchPage() {
    const decoder = new TextDecoder();
    window.terminalWrites = [];
    window.policyBreaches = [];
    document.addEventListener('securitypolicyviolation', (event) => {
        window.policyBreaches.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
    // How many times the game has waited for a line: each time the terminal's state has become
    // waiting, however quickly it changed again.
    window.gameWaits = 0;
    new MutationObserver((records) => {
        const values = records.slice(1).map((record) => record.oldValue);
        values.push(records[0].target.dataset.state);
        window.gameWaits += values.filter((value) => value === 'waiting').length;
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'], attributeOldValue: true });
    let terminal;
    Object.defineProperty(window, 'Terminal', {
        configurable: true,
        get: () => terminal,
        set: (value) => {
            terminal = value;
            const write = value.prototype.write;
            value.prototype.write = function (data, callback) {
                window.pageTerminal = this;
                window.terminalWrites.push(typeof data === 'string' ? data : decoder.decode(data, { stream: true }));
                return write.call(this, data, callback);
            };
        },
    });
}

// A page of the game, opened in browser: what its terminal is given, what it shows, and the keys
// and buttons a player uses. The page's own failures (a script's error, a policy breach, a
// request of another origin) are kept in problems.
export class GamePage {
    static async open(browser, site, { viewport = { width: 1600, height: 1000 }, emulate, before } = {}) {
        const page = await browser.newPage();
        const game = new GamePage(page, site);
        if (emulate) await page.emulate(emulate);
        else await page.setViewport(viewport);
        await page.evaluateOnNewDocument(watchPage);
        if (before) await page.evaluateOnNewDocument(before);
        page.on('pageerror', (error) => game.problems.push(`script error: ${error.message}`));
        page.on('console', (message) => {
            if (message.type() === 'error') game.problems.push(`console: ${message.text()}`);
        });
        page.on('request', (request) => {
            const url = new URL(request.url());
            if (!['data:', 'blob:'].includes(url.protocol) && url.origin !== site.origin) {
                game.problems.push(`asked another origin: ${request.url()}`);
            }
        });
        // A question the page asks is answered as confirmDialogs says: yes, or no.
        page.on('dialog', (dialog) => {
            game.dialogs.push(dialog.message());
            if (game.confirmDialogs) dialog.accept();
            else dialog.dismiss();
        });
        await game.load();
        return game;
    }

    constructor(page, site) {
        this.page = page;
        this.site = site;
        this.problems = [];
        this.dialogs = [];
        this.confirmDialogs = false;
    }

    async load() {
        await this.page.goto(this.site.url, { waitUntil: 'load' });
        await this.waitForState(['waiting', 'over']);
    }

    async reload() {
        await this.page.reload({ waitUntil: 'load' });
        await this.waitForState(['waiting', 'over']);
    }

    // The text the terminal has been given, all of it, since the page was opened.
    stream() {
        return this.page.evaluate(() => window.terminalWrites.join(''));
    }

    state() {
        return this.page.$eval('#terminal', (view) => view.dataset.state);
    }

    waitForState(states, timeout = 30000) {
        return this.page.waitForFunction(
            (wanted) => wanted.includes(document.getElementById('terminal')?.dataset.state),
            { timeout, polling: 20 },
            states,
        );
    }

    // How many times the game has asked for a line so far.
    waits() {
        return this.page.evaluate(() => window.gameWaits);
    }

    // Waits until the game has asked for a line `count` times, or has ended: the state it is then
    // in.
    async asked(count) {
        await this.page.waitForFunction(
            (wanted) => {
                const state = document.getElementById('terminal').dataset.state;
                return state === 'over' || (state === 'waiting' && window.gameWaits >= wanted);
            },
            { timeout: 30000, polling: 20 },
            count,
        );
        return this.state();
    }

    // Types keys (text, or a function that types), then Enter, once the game asks; resolves once
    // it asks again or has ended, to its state then.
    async answer(keys) {
        const count = await this.waits();
        if ((await this.asked(count)) === 'over') return 'over';
        if (typeof keys === 'function') await keys();
        else await this.type(keys);
        await this.press('Enter');
        return this.asked(count + 1);
    }

    async streamLength() {
        return this.page.evaluate(() => window.terminalWrites.reduce((sum, text) => sum + text.length, 0));
    }

    // Types text at the terminal, key by key, as a keyboard does: characters that no key of
    // the keyboard makes are typed as an input method sends them.
    async type(text) {
        for (const key of text) {
            if (key === '\t') await this.page.keyboard.press('Tab');
            else if (/^[\x20-\x7e]$/.test(key)) await this.page.keyboard.type(key);
            else await this.page.keyboard.sendCharacter(key);
        }
    }

    async press(key) {
        await this.page.keyboard.press(key);
    }

    // A control key: Ctrl and the letter.
    async control(letter) {
        await this.page.keyboard.down('Control');
        await this.page.keyboard.press(letter);
        await this.page.keyboard.up('Control');
    }

    // Pastes text into the terminal, as from the clipboard: through the terminal's own paste,
    // which a paste event ends in (a synthetic paste event carries no text in every browser).
    async paste(text) {
        await this.page.evaluate((pasted) => window.pageTerminal.paste(pasted), text);
    }

    // The terminal's rows as they show, once it has shown all it was given, blanks at their
    // ends dropped.
    async screen() {
        await this.page.evaluate(async () => {
            await new Promise((resolve) => window.pageTerminal.write('', resolve));
            for (let frame = 0; frame < 2; frame += 1) await new Promise((resolve) => requestAnimationFrame(resolve));
        });
        return this.page.$$eval('.xterm-rows > div', (rows) =>
            rows.map((row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd()));
    }

    status() {
        return this.page.$eval('#status', (line) => line.textContent);
    }

    // Clicks a button of the page, the page's tab brought to the front first: a tab behind
    // another draws nothing, and a click waits for its button to be drawn.
    async click(label) {
        await this.page.bringToFront();
        const [button] = await this.page.$$(`xpath/.//button[normalize-space(.)='${label}']`);
        if (!button) throw new Error(`no button "${label}"`);
        await button.click();
    }

    // Clicks "Download guess.txt": the bytes of the file that the browser saves, or null when it
    // saves none (the page's status line then says why).
    async download(downloads) {
        fs.mkdirSync(downloads, { recursive: true });
        const session = await this.page.browser().target().createCDPSession();
        await session.send('Browser.setDownloadBehavior', {
            behavior: 'allowAndName',
            downloadPath: downloads,
            eventsEnabled: true,
            browserContextId: this.page.browserContext().id,
        });
        let begun = null;
        const done = new Promise((resolve) => {
            session.on('Browser.downloadWillBegin', (event) => {
                begun = event;
            });
            session.on('Browser.downloadProgress', (event) => {
                if (event.state === 'completed' || event.state === 'canceled') resolve(event);
            });
        });
        await this.click('Download guess.txt');
        // The button comes back once the page has handed the file to the browser, or said why not.
        await this.page.waitForFunction(() => !document.getElementById('download').disabled, { polling: 20 });
        if (!(await this.status()).startsWith('guess.txt is downloaded')) {
            await session.detach();
            return null;
        }
        const event = await done;
        await session.detach();
        if (event.state !== 'completed') throw new Error(`the download was ${event.state}`);
        if (begun.suggestedFilename !== logName) throw new Error(`the download was named ${begun.suggestedFilename}`);
        return fs.readFileSync(path.join(downloads, event.guid));
    }

    // Runs work(storage) in a page of the site's origin apart from the game, where storage is a
    // worker of the site's own storage-worker.js: to lay down a log before a game, say.
    static async inOrigin(browser, site, work, arg) {
        const page = await browser.newPage();
        await page.goto(site.blank);
        const result = await page.evaluate(work, arg);
        await page.close();
        return result;
    }

    close() {
        return this.page.close();
    }
}

// Appends text to guess.txt in the origin's storage, through the site's own worker.
export function layDownLog(browser, site, text) {
    return GamePage.inOrigin(browser, site, (bytes) => new Promise((resolve, reject) => {
        const worker = new Worker('storage-worker.js');
        worker.onmessage = ({ data }) => (data.code === 0 ? resolve() : reject(new Error(`storage code ${data.code}`)));
        worker.postMessage({ id: 1, op: 'append', name: 'guess.txt', bytes: new TextEncoder().encode(bytes) });
    }), text);
}

// guess.txt as the origin's storage holds it, read through the site's own worker; null when
// there is none.
export function readLog(browser, site) {
    return GamePage.inOrigin(browser, site, () => new Promise((resolve) => {
        const worker = new Worker('storage-worker.js');
        worker.onmessage = ({ data }) => resolve(data.code === 0 ? new TextDecoder().decode(data.result) : null);
        worker.postMessage({ id: 1, op: 'read', name: 'guess.txt' });
    }));
}

// What a game tells once it has given up waiting for the log's lock.
export const toldWithoutLock = 'guessinggame: guess.txt: another program holds its lock; the rest of this game is written without it\n';

// A page of the site's origin apart from the game that holds the log's lock: for good, or for
// turn milliseconds at a time, asking for it again as it lets it go. turns() says how many times
// it has had it; stop() lets it go for good.
export async function holdLock(context, site, turn = null) {
    const holder = await context.newPage();
    await holder.goto(site.blank);
    await holder.evaluate((ms) => new Promise((held) => {
        window.turns = 0;
        window.holding = true;
        const take = () => navigator.locks.request('guessinggame guess.txt', () => {
            window.turns += 1;
            held();
            return new Promise((release) => {
                window.letGo = release;
                if (ms === null) return;
                setTimeout(() => {
                    release();
                    if (window.holding) take();
                }, ms);
            });
        });
        take();
    }), turn);
    return {
        turns: () => holder.evaluate(() => window.turns),
        stop: () => holder.evaluate(() => {
            window.holding = false;
            window.letGo();
        }),
    };
}

// A log's records, each whole: a game's header (an empty line and three), a bet line, an
// outcome (two lines) and a closing line. Fails at a line that starts no record, and at a record
// or a line cut short.
export function records(log) {
    assert.ok(log === '' || log.endsWith('\n'), `the log ends within a line: ${JSON.stringify(log.slice(-40))}`);
    const lines = log.split('\n').slice(0, -1);
    const out = [];
    for (let i = 0; i < lines.length;) {
        const line = lines[i];
        let record;
        if (line === '') {
            record = { kind: 'header', name: lines[i + 1]?.slice(5), lines: 4 };
            assert.match(lines[i + 1] ?? '', /^NAME:/);
            assert.match(lines[i + 2] ?? '', /^AGE:\d+$/);
            assert.match(lines[i + 3] ?? '', /^AMOUNT: RS\.[\d.e+-]+$/);
        } else if (/^BETAMOUNT\d+:/.test(line)) {
            const [, number, stake] = /^BETAMOUNT(\d+):(.*)$/.exec(line);
            record = { kind: 'bet', number: Number(number), stake: Number(stake), lines: 1 };
        } else if (/^(WON|LOST) RS\./.test(line)) {
            assert.match(lines[i + 1] ?? '', /^AMOUNT: RS\.[\d.e+-]+$/, `the outcome at line ${i + 1} is cut short`);
            record = { kind: 'outcome', won: line.startsWith('WON'), amount: Number(line.slice(line.indexOf('.') + 1)),
                       balance: Number(lines[i + 1].slice(11)), lines: 2 };
        } else if (/^CURRENT AMOUNT IN HAND: RS\./.test(line)) {
            record = { kind: 'closing', balance: Number(line.slice(27)), lines: 1 };
        } else {
            assert.fail(`line ${i + 1} starts no record: ${JSON.stringify(line)}`);
        }
        out.push(record);
        i += record.lines;
    }
    return out;
}

// A script for a long game: name, age and a deposit of 1000, then each round's stake, number and
// answer, the last one n: one answer a line, or (oneLine) the rounds' answers all on one line,
// apart by blanks, which the game reads one by one as it does lines.
export function longGame(name, stake, rounds, { oneLine = false } = {}) {
    const answers = [];
    for (let k = 1; k <= rounds; k += 1) answers.push(stake, (k % 20) + 1, k < rounds ? 'y' : 'n');
    return `\n${name}\n30\n1000\n${answers.join(oneLine ? ' ' : '\n')}\n`;
}

// Checks that the records of games with stakes of their own (one game a stake) are each a
// game's in order, every bet with its outcome and every balance what the one before it and the
// outcome make, that every game is closed with its balance when finished, and that each kept
// all its rounds where their number is given. Gives each game's { bets, balance, open, closed }:
// open when its last bet has no outcome.
export function checkGames(log, stakes, { finished = true, rounds = null } = {}) {
    const recs = records(log);
    const games = new Map(stakes.map((stake) => [stake, { bets: 0, balance: 1000, open: false, closed: false }]));
    const headers = recs.filter((r) => r.kind === 'header');
    if (finished) assert.equal(headers.length, stakes.length, 'one header for each game');
    else assert.ok(headers.length <= stakes.length, 'one header at most for each game');
    for (const r of recs) {
        if (r.kind === 'bet') {
            const g = games.get(r.stake);
            assert.ok(g, `a bet of ${r.stake}, a stake no game took`);
            assert.ok(!g.closed, `a bet of game ${r.stake} after its closing line`);
            assert.equal(g.open, false, `a bet of game ${r.stake} before its last one's outcome`);
            g.bets += 1;
            assert.equal(r.number, g.bets, `game ${r.stake}'s bets are numbered in order`);
            g.open = true;
        } else if (r.kind === 'outcome') {
            const stake = r.won ? r.amount / 10 : r.amount;
            const g = games.get(stake);
            assert.ok(g?.open, `an outcome of ${r.amount} with no bet of its game before it`);
            g.balance += r.won ? r.amount : -r.amount;
            assert.equal(r.balance, g.balance, `game ${stake}'s balance after its bet ${g.bets}`);
            g.open = false;
        } else if (r.kind === 'closing') {
            const g = [...games.values()].find((game) => !game.closed && game.balance === r.balance);
            assert.ok(g, `a closing line of ${r.balance} that no game's balance is`);
            g.closed = true;
        }
    }
    if (finished) for (const [stake, g] of games) assert.ok(g.closed && !g.open, `game ${stake} is closed`);
    if (rounds !== null) for (const [stake, g] of games) assert.equal(g.bets, rounds, `game ${stake} kept all its rounds`);
    return games;
}

// Opens a tab for each name and pastes into each a long game of that many rounds, the i-th
// name's at a stake of i + 1, all at once; gives the tabs once every game is over.
export async function playAtOnce(context, site, names, rounds) {
    const tabs = [];
    for (const _ of names) tabs.push(await GamePage.open(context, site));
    await Promise.all(tabs.map((tab, i) => tab.paste(longGame(names[i], i + 1, rounds))));
    await Promise.all(tabs.map((tab) => tab.waitForState(['over'], 120000)));
    return tabs;
}

// The e2e cases of game/tests/e2e/, with their texts as this platform gives them: the fixed
// screens and the browser's draws in the place of their marks.
const e2eDir = path.join(sourceDir, 'game/tests/e2e');
const screensDir = path.join(sourceDir, 'game/testing/screens');

export function webDraws() {
    const line = fs.readFileSync(path.join(e2eDir, 'draws.txt'), 'utf8').split('\n').find((l) => l.startsWith('web '));
    return line.split(' ').slice(1);
}

export function caseText(text, { rules = fs.readFileSync(path.join(screensDir, 'rules.txt'), 'utf8') } = {}) {
    const banner = fs.readFileSync(path.join(screensDir, 'banner.txt'), 'utf8');
    const farewell = fs.readFileSync(path.join(screensDir, 'farewell.txt'), 'utf8');
    // Replaced by functions: a replacement text would take its '$$' for '$'.
    let out = text.replaceAll('@BANNER@', () => banner).replaceAll('@RULES@', () => rules);
    out = out.replace(/@FAREWELL:([^@\n]*)@/g, (_, balance) => farewell.replaceAll('@BALANCE@', () => balance));
    webDraws().forEach((draw, k) => {
        out = out.replaceAll(`@DRAW${k + 1}@`, () => draw);
    });
    return out;
}

export function readCase(name) {
    const dir = path.join(e2eDir, name);
    const read = (file) => (fs.existsSync(path.join(dir, file)) ? fs.readFileSync(path.join(dir, file), 'utf8') : null);
    const rules = fs.readFileSync(path.join(screensDir, 'rules.txt'), 'utf8');
    const cmake = fs.readFileSync(path.join(e2eDir, 'CMakeLists.txt'), 'utf8');
    const line = cmake.split('\n').find((l) => l.startsWith(`guessinggame_e2e(${name}`) && /[ )]/.test(l[`guessinggame_e2e(${name}`.length]));
    const runs = Number(/RUNS (\d+)/.exec(line ?? '')?.[1] ?? 1);
    const args = /ARGS ([^A-Z)]*)/.exec(line ?? '')?.[1].trim().split(/\s+/) ?? [];
    const columns = Number(/COLUMNS (\d+)/.exec(line ?? '')?.[1] ?? 0) || null;
    return {
        name,
        runs,
        args,
        columns,
        input: caseText(read('input.txt')),
        // At the terminal each rules screen comes after the game's two clears.
        stdout: caseText(read('stdout.txt'), { rules: clear + clear + rules }),
        log: read('guess.txt') === null ? null : caseText(read('guess.txt')),
        before: read('guess.before.txt') === null ? null : caseText(read('guess.before.txt')),
        logBlocked: / LOG_BLOCKED/.test(line ?? ''),
    };
}

export function e2eCases() {
    return fs.readdirSync(e2eDir, { withFileTypes: true }).filter((entry) => entry.isDirectory()).map((entry) => entry.name).sort();
}

// Types the lines of input at the game's prompts, each when the game asks, then the end of
// input (Ctrl-D) if the game still asks. What each typed line was echoed as, and where in the
// stream, is kept: { at, echo }.
export async function playLines(game, input) {
    if (!input.endsWith('\n')) throw new Error('the input ends within a line');
    const typed = [];
    for (const line of input.slice(0, -1).split('\n')) {
        if ((await game.state()) === 'over') return typed;
        const at = await game.streamLength();
        await game.answer(line);
        typed.push({ at, echo: line + enterEcho });
    }
    if ((await game.state()) !== 'over') await game.control('d');
    await game.waitForState(['over']);
    return typed;
}

// Plays case c's runs, each typed line by line, a run after the first by the page's New game:
// each run writes the case's output, its screen shows the last screen's rows, and the game ends.
export async function playRuns(game, c) {
    let start = 0;
    for (let run = 1; run <= c.runs; run += 1) {
        if (run > 1) {
            start = await game.streamLength();
            await game.click('New game');
            await game.waitForState(['waiting']);
        }
        const typed = await playLines(game, c.input);
        const stream = await game.stream();
        assert.equal(withoutEcho(stream, typed, start), c.stdout, `what run ${run} wrote to the terminal`);
        // The screen shows the last screen's rows from its top, as many as it has.
        const rows = lastScreen(stream.slice(start));
        const screen = await game.screen();
        if (rows.length <= screen.length) assert.deepEqual(screen.slice(0, rows.length), rows, `the screen after run ${run}`);
        assert.equal(await game.state(), 'over');
    }
}

// The stream without the echo of what playLines typed: what the game wrote. Fails unless each
// echo is where it was typed.
export function withoutEcho(stream, typed, base = 0) {
    let out = '';
    let from = base;
    for (const { at, echo } of typed) {
        const shown = stream.slice(at, at + echo.length);
        if (shown !== echo) throw new Error(`the echo at ${at} is ${JSON.stringify(shown)}, not ${JSON.stringify(echo)}`);
        out += stream.slice(from, at);
        from = at + echo.length;
    }
    return out + stream.slice(from);
}

// How a terminal shows text from its last clear on, if no line is wider than it: rows of text,
// tabs to every eighth column, blanks at the ends dropped.
export function lastScreen(text) {
    const shown = text.slice(text.lastIndexOf(clear) === -1 ? 0 : text.lastIndexOf(clear) + clear.length);
    return shown.replace(/\r/g, '').split('\n').map((row) => {
        let out = '';
        for (const ch of row) out += ch === '\t' ? ' '.repeat(8 - (out.length % 8)) : ch;
        return out.trimEnd();
    });
}

// The command line's own text of a program's: its path and an argument.
export function commandOutput(file, args) {
    return execFileSync(file, args, { encoding: 'utf8' });
}
