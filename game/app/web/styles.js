// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// styles: the terminal's computed styles under the page's Content-Security-Policy.
//
// xterm.js writes the styles that it computes (the size of a cell, the colours) into <style>
// elements that it makes, and the page's policy refuses inline styles, an empty <style> element's
// too. Once adoptInlineStyles has run, a <style> element asked of the document is an inert
// <template> in its place, which keeps no text of its own: what is written into it becomes a
// constructed style sheet of the document's, which the policy allows, until it is removed.

export function adoptInlineStyles(doc) {
    const create = doc.createElement.bind(doc);
    doc.createElement = (name, options) => {
        if (String(name).toLowerCase() !== 'style') return create(name, options);
        const element = create('template');
        adopt(doc, element);
        return element;
    };
}

function adopt(doc, element) {
    const sheet = new doc.defaultView.CSSStyleSheet();
    let text = '';
    const write = (value) => {
        text = String(value ?? '');
        sheet.replaceSync(text);
        if (!doc.adoptedStyleSheets.includes(sheet)) doc.adoptedStyleSheets = [...doc.adoptedStyleSheets, sheet];
    };
    for (const property of ['textContent', 'innerText', 'innerHTML']) {
        Object.defineProperty(element, property, { get: () => text, set: write, configurable: true });
    }
    const remove = element.remove.bind(element);
    element.remove = () => {
        doc.adoptedStyleSheets = doc.adoptedStyleSheets.filter((kept) => kept !== sheet);
        remove();
    };
}
