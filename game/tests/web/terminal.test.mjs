// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The terminal in the page as a player uses it: the line discipline of a cooked terminal (echo,
// erasing a whole character, the line's and the word's erase, a paste read as type-ahead, Ctrl-C
// and Ctrl-D), names in any script shown and logged as typed, an interruption (Ctrl-C, New game)
// that plays none of the answers typed ahead, and the page on a phone's screen.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
    caseText,
    checkGames,
    clear,
    GamePage,
    launch,
    longGame,
    puppeteer,
    readCase,
    records,
    serve,
    withoutEcho,
} from './harness.mjs';

let site;
let chrome;

before(async () => {
    site = await serve();
    chrome = await launch();
});

after(async () => {
    await chrome?.close();
    await site?.close();
});

// Runs play(game) on a page of a browser context of its own, whose storage starts empty; then
// the page has had no problem, and gives guess.txt as downloaded.
async function withGame(play, options) {
    const context = await chrome.browser.createBrowserContext();
    try {
        const game = await GamePage.open(context, site, options);
        await play(game);
        const log = await game.download(chrome.downloads);
        assert.deepEqual(game.problems, []);
        return log?.toString('utf8') ?? null;
    } finally {
        await context.close();
    }
}

// Types steps at the terminal: text, a key to press ('Backspace'), or a control key ('^U').
async function typeKeys(game, steps) {
    for (const step of steps) {
        if (step === 'Backspace') await game.press('Backspace');
        else if (step.startsWith('^')) await game.control(step[1] === '[' ? '[' : step[1].toLowerCase());
        else await game.type(step);
    }
}

// Expands tabs as the terminal shows them, to every eighth column.
function shownTabs(text) {
    let out = '';
    for (const ch of text) out += ch === '\t' ? ' '.repeat(8 - (out.length % 8)) : ch;
    return out;
}

const stakePrompt = ',enter money to bet : RS.';

// Keys typed at the name prompt, as a list of steps: text, or a key to press ('Backspace'), or
// a control key ('^U'); what the screen then shows after "Enter your name : ", and the name that
// guess.txt records.
const names = [
    { name: 'Devanagari, a vowel sign erased', keys: ['अनु', 'Backspace', 'रा'], shown: 'अनरा', logged: 'अनरा' },
    { name: 'Greek', keys: ['Ελένη'], shown: 'Ελένη', logged: 'Ελένη' },
    { name: 'an accented letter erased whole', keys: ['Zoë', 'Backspace', 'e'], shown: 'Zoe', logged: 'Zoe' },
    { name: 'an emoji, and one erased', keys: ['😀 Ada', 'Backspace', 'Backspace', 'Backspace', 'Backspace', '🎲'], shown: '😀🎲', logged: '😀🎲' },
    { name: 'wide characters erased', keys: ['名前です', 'Backspace', 'Backspace'], shown: '名前', logged: '名前' },
    { name: 'the line erased (Ctrl-U)', keys: ['Nobody', '^U', 'Guest'], shown: 'Guest', logged: 'Guest' },
    { name: 'a word erased (Ctrl-W)', keys: ['Lady Ada  ', '^W', 'Bee'], shown: 'Lady Bee', logged: 'Lady Bee' },
    { name: 'a control character, echoed and logged masked', keys: ['Gu', '^A', 'est'], shown: 'Gu^Aest', logged: 'Gu?est' },
    { name: 'an escape sequence steers nothing', keys: ['Ann', '^V', '^[', '[2J'], shown: 'Ann^[[2J', logged: 'Ann?[2J' },
    { name: 'a tab kept', keys: ['Ann\tLee'], shown: 'Ann\tLee', logged: 'Ann\tLee' },
];

describe('names typed at the terminal', () => {
    for (const row of names) {
        test(row.name, async () => {
            const log = await withGame(async (game) => {
                await game.answer('');
                await game.answer(async () => {
                    await typeKeys(game, row.keys);
                    const screen = await game.screen();
                    assert.ok(screen.includes(shownTabs(`Enter your name : ${row.shown}`)),
                        `the screen shows the name as typed:\n${screen.join('\n')}`);
                });
                await game.answer('30');
                await game.answer('500');
                const screen = await game.screen();
                assert.ok(screen.includes(shownTabs(`${row.logged}${stakePrompt}`)), `the stake prompt names the player:\n${screen.join('\n')}`);
                await game.control('c');
                await game.waitForState(['over']);
            });
            assert.equal(log, `\nNAME:${row.logged}\nAGE:30\nAMOUNT: RS.500\nCURRENT AMOUNT IN HAND: RS.500\n`);
        });
    }
});

// Keys typed at the stake prompt, and how the game ends: the text after the prompt that the
// terminal shows, the log, and the page's words for it.
const endings = [
    {
        name: 'Ctrl-C ends the game as an interruption does',
        keys: ['^C'],
        after: `^C${'\n\n\n'}`,
        log: 'CURRENT AMOUNT IN HAND: RS.500\n',
        status: 'The game was ended: New game starts another.',
    },
    {
        name: 'Ctrl-C drops what was typed ahead',
        keys: ['100', '^C'],
        after: `100^C${'\n\n\n'}`,
        log: 'CURRENT AMOUNT IN HAND: RS.500\n',
        status: 'The game was ended: New game starts another.',
    },
    {
        name: 'Ctrl-D on an empty line ends the input',
        keys: ['^D'],
        after: '\n\n\n',
        log: 'CURRENT AMOUNT IN HAND: RS.500\n',
        status: 'The game is over: New game starts another.',
    },
    {
        name: 'Ctrl-D hands on the line without its line feed',
        keys: ['100', '^D', '^D'],
        after: '100Guess your number to bet between 1 to 20 :\n\n\n',
        log: 'BETAMOUNT1:100\nCURRENT AMOUNT IN HAND: RS.500\n',
        status: 'The game is over: New game starts another.',
    },
];

describe('keys that end a game', () => {
    for (const row of endings) {
        test(row.name, async () => {
            const log = await withGame(async (game) => {
                for (const line of ['', 'Guest', '30', '500']) await game.answer(line);
                const at = await game.streamLength();
                await typeKeys(game, row.keys);
                await game.waitForState(['over']);
                const shown = (await game.stream()).slice(at);
                assert.ok(shown.startsWith(row.after), `after the stake prompt: ${JSON.stringify(shown.slice(0, 80))}`);
                assert.ok(shown.includes('ZORVA guessinggame wishes you good luck. Your balance money is RS. 500'), shown);
                assert.equal(await game.status(), row.status);
            });
            assert.equal(log, `\nNAME:Guest\nAGE:30\nAMOUNT: RS.500\n${row.log}`);
        });
    }

    test('Ctrl-C at the name prompt ends the game before it is registered', async () => {
        const log = await withGame(async (game) => {
            await game.answer('');
            await game.control('c');
            await game.waitForState(['over']);
            const stream = await game.stream();
            assert.ok(stream.endsWith('Enter your name : ^C'), JSON.stringify(stream.slice(-40)));
        });
        assert.equal(log, '');
    });
});

describe('type-ahead', () => {
    test('a paste of a whole game is read as piped input is', async () => {
        const c = readCase('full_game');
        const log = await withGame(async (game) => {
            const at = await game.streamLength();
            await game.paste(c.input);
            await game.waitForState(['over']);
            const stream = await game.stream();
            // The terminal echoes the pasted lines as they come, before the game reads them.
            const echo = c.input.replaceAll('\n', '\r\n');
            assert.equal(withoutEcho(stream, [{ at, echo }]), c.stdout);
        });
        assert.equal(log, c.log);
    });
});

// Counts, in the page, the records that the game has begun (window.recordsBegun): each begins
// with a try of the log's lock, which the page asks its storage worker for, one a record while
// no other tab holds the lock.
function countRecords() {
    window.recordsBegun = 0;
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message, ...rest) {
        if (message?.op === 'tryLock') window.recordsBegun += 1;
        return post.call(this, message, ...rest);
    };
}

// How the game in the page is interrupted: Ctrl-C, or New game. mark notes in the page how many
// records the game had begun at the moment the interruption came (window.begunAt).
const interruptions = [
    {
        how: 'Ctrl-C',
        mark: () => window.pageTerminal.onData((data) => {
            if (data.includes('\x03')) window.begunAt ??= window.recordsBegun;
        }),
        interrupt: (game) => game.control('c'),
        ended: 'over',
    },
    {
        how: 'New game',
        mark: () => document.addEventListener('click', (event) => {
            if (event.target.id === 'new-game') window.begunAt ??= window.recordsBegun;
        }, { capture: true }),
        interrupt: (game) => game.click('New game'),
        ended: 'waiting',
    },
];

// The game asks no question once it is interrupted, whatever answers wait: it ends at its next
// question, the record under way stored (so at most the bet under way settled), then its closing
// line and its farewell. The answers wait in the terminal one a line, or all on one line, which
// the game has taken in whole and reads word by word.
describe('an interruption with many rounds typed ahead', () => {
    for (const row of interruptions) {
        for (const oneLine of [false, true]) {
            test(`${row.how}, the answers ${oneLine ? 'on one line' : 'one a line'}`, async () => {
                const rounds = oneLine ? 300 : 1000;
                let begun;
                let ended;
                const log = await withGame(async (game) => {
                    await game.page.evaluate(row.mark);
                    await game.paste(longGame('Guest', 1, rounds, { oneLine }));
                    // Interrupted in its fifth round or later.
                    await game.page.waitForFunction(() => window.terminalWrites.join('').split('enter money to bet').length > 5,
                        { polling: 5 });
                    await row.interrupt(game);
                    await game.waitForState([row.ended]);
                    begun = await game.page.evaluate(() => window.begunAt);
                    // What the interrupted game showed, up to the next game's banner.
                    const stream = await game.stream();
                    const banner = caseText('@BANNER@');
                    const next = stream.indexOf(banner, stream.indexOf(banner) + banner.length);
                    assert.equal(next === -1, row.how === 'Ctrl-C', 'a new game starts after New game alone');
                    ended = next === -1 ? stream : stream.slice(0, next);
                }, { before: countRecords });
                const recs = records(log);
                assert.equal(recs.length, begun + 1, 'no record begun after the interruption but the closing line');
                assert.equal(recs.at(-1).kind, 'closing');
                const { bets, balance } = checkGames(log, [1], { finished: false }).get(1);
                assert.ok(bets >= 4 && bets < rounds, `${bets} bets`);
                assert.ok(ended.endsWith(caseText(`@FAREWELL:${balance}@`)), JSON.stringify(ended.slice(-300)));
                assert.equal(ended.split('ZORVA').length, 2, 'one farewell');
            });
        }
    }
});

describe('the page', () => {
    test('the terminal has the keyboard when the page opens', async () => {
        await withGame(async (game) => {
            const focused = await game.page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea'));
            assert.equal(focused, true);
        });
    });

    test('on a phone the terminal fits the screen, and a tap gives it the keyboard', async () => {
        const c = readCase('full_game');
        const log = await withGame(async (game) => {
            const { page } = game;
            const fits = await page.evaluate(() => ({
                page: document.documentElement.scrollWidth <= window.innerWidth,
                terminal: document.querySelector('.xterm-screen').getBoundingClientRect().right <= window.innerWidth,
            }));
            assert.deepEqual(fits, { page: true, terminal: true });
            await page.evaluate(() => document.activeElement?.blur());
            await page.tap('#terminal');
            const focused = await page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea'));
            assert.equal(focused, true);
            // The game plays there as anywhere: its lines wrap at the screen's width.
            const at = await game.streamLength();
            await game.paste(c.input);
            await game.waitForState(['over']);
            assert.equal(withoutEcho(await game.stream(), [{ at, echo: c.input.replaceAll('\n', '\r\n') }]), c.stdout);
        }, { emulate: puppeteer.KnownDevices['Pixel 5'] });
        assert.equal(log, c.log);
    });

    test('the clear before each rules screen is the terminal\'s own', async () => {
        await withGame(async (game) => {
            const count = await game.waits();
            await game.paste('\nGuest\n30\n500\n');
            await game.asked(count + 1);
            const screen = await game.screen();
            // The rules screen stands at the top: what came before it is cleared away.
            assert.equal(screen[2], '*'.repeat(80));
            assert.ok((await game.stream()).includes(`${clear}${clear}\n\n${'*'.repeat(80)}`));
            await game.control('c');
            await game.waitForState(['over']);
        });
    });
});
