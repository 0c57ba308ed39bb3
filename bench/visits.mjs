// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
//
// What a student's phone downloads to open a class's page from nuperako-class
// --school, as a school serves it (plain http:// on a name of its own, so no
// service worker): the first visit and a return visit in the same browser, each
// up to the board's first complete paint, by the bytes on the wire (headers
// included) and the files' own sizes, with the answers 304.
// Usage: node bench/visits.mjs   (after scripts/build; needs tests/web's packages)

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import puppeteer from 'puppeteer-core';

const PROGRAM = new URL('../build/bin/nuperako-class', import.meta.url).pathname;
const data = await mkdtemp(join(tmpdir(), 'nuperako-bench-'));
const server = spawn(PROGRAM, ['--school', '--host', 'school.test', '--bind', '127.0.0.1', '--port', '0',
    '--data', data], { stdio: ['ignore', 'pipe', 'inherit'] });
const [teachers] = await once(createInterface({ input: server.stdout }), 'line');
const { port } = new URL(teachers);
const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--host-resolver-rules=MAP school.test 127.0.0.1'],
});

const teacher = await browser.newPage();
await teacher.goto(`http://school.test:${port}/teacher`);
await teacher.click('#open');
await teacher.waitForFunction(() => document.getElementById('class').dataset.state === 'connected');
const code = await teacher.$eval('#code', (e) => e.textContent);

// One device: its own context, its HTTP cache kept from visit to visit.
const phone = await (await browser.createBrowserContext()).newPage();
await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const cdp = await phone.createCDPSession();
await cdp.send('Network.enable');
let visit;
cdp.on('Network.responseReceived', ({ requestId, response }) => {
    visit.answers.set(requestId, response.status);
});
cdp.on('Network.dataReceived', ({ dataLength }) => { visit.files += dataLength; });
cdp.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    if (visit.answers.has(requestId)) visit.wire += encodedDataLength;
});

async function open() {
    visit = { answers: new Map(), wire: 0, files: 0 };
    await phone.goto(`http://school.test:${port}/?class=${code}`);
    await phone.waitForSelector('#classStrip[data-state="connected"]');
    await phone.evaluate(() => document.fonts.ready);
    await new Promise((resolve) => setTimeout(resolve, 500)); // the last answers counted
    const statuses = [...visit.answers.values()];
    const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
    return `${statuses.length} requests, ${statuses.filter((s) => s === 304).length} answered 304: `
        + `${kb(visit.wire)} on the wire, ${kb(visit.files)} of files`;
}
console.log(`first visit:  ${await open()}`);
console.log(`return visit: ${await open()}`);
await browser.close();
server.kill();
await once(server, 'exit');
await rm(data, { recursive: true, force: true });
