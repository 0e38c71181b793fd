// The page in headless Chromium, as a phone shows it: it draws level 1 (the runner and the road in their
// colours; the screenshot is kept), a finger dragged across the screen starts the run and moves the
// runner sideways, and what the game saved is there again after a reload.
//   SHELLSTACK_WEB_BUILD=build-web node --experimental-websocket --test tests/web/page_test.mjs
// (the page from BUILD/page, the screenshots kept in BUILD/artifacts).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { launch, readPng, serve, sleep } from './browser.mjs';

const webBuild = path.resolve(process.env.SHELLSTACK_WEB_BUILD || 'build-web');
const pageDir = path.join(webBuild, 'page');
const artifacts = path.join(webBuild, 'artifacts');
fs.mkdirSync(artifacts, { recursive: true });

// The colours the scene draws them in (lit and shaded; measured from the desktop program's pictures).
const RunnerWhite = ([r, g, b]) => r >= 225 && g >= 225 && b >= 225;
const RoadGrey = ([r, g, b]) => Math.abs(r - 112) <= 14 && Math.abs(g - 116) <= 14 && Math.abs(b - 152) <= 16;

// The pen's shells take the colours of the pieces it picks up; the first ones are pink.
const RunnerPink = ([r, g, b]) => r >= 220 && g >= 90 && g <= 170 && b >= 180;

// The runner's pixels: white or pink, in the middle of the picture's lower part, where the pen stands.
function runnerPixels(png) {
  let count = 0;
  for (let y = Math.floor(png.height * 0.35); y < Math.floor(png.height * 0.85); ++y)
    for (let x = Math.floor(png.width * 0.3); x < Math.floor(png.width * 0.7); ++x) {
      const p = png.pixel(x, y);
      if (RunnerWhite(p) || RunnerPink(p)) ++count;
    }
  return count;
}
// Where the road's middle is, as a share of the width, on a row just above the banner. The camera follows
// the runner sideways, so a swerve shows as the road moving the other way.
function roadMiddle(png) {
  const y = Math.floor(png.height * 0.88);
  let n = 0, sum = 0;
  for (let x = 0; x < png.width; ++x)
    if (RoadGrey(png.pixel(x, y))) { ++n; sum += x; }
  return n ? sum / n / png.width : NaN;
}
function share(png, colour) {
  let n = 0, all = 0;
  for (let y = 0; y < png.height; y += 4)
    for (let x = 0; x < png.width; x += 4, ++all)
      if (colour(png.pixel(x, y))) ++n;
  return n / all;
}
const readData = (tab, name) =>
  tab.evaluate(`(() => { try { return Module.FS.readFile('/data/${name}', { encoding: 'utf8' }); } catch (e) { return null; } })()`);
// Every change of the data directory has been written to IndexedDB.
const dataSaved = (tab) => tab.evaluate('Module.dataLoaded === true && !Module.dataSavePending');

async function openLevel(tab, url) {
  tab.console.length = 0;
  await tab.send('Page.navigate', { url });
  await tab.waitFor('the first frame', async () => tab.console.some((l) => l.includes('first frame on screen')));
  await sleep(1500); // the level's intro settles
}

async function drag(tab, fromX, toX, y) {
  await tab.touch('touchStart', fromX, y);
  for (let i = 1; i <= 12; ++i) {
    await sleep(16);
    await tab.touch('touchMove', fromX + ((toX - fromX) * i) / 12, y);
  }
  await sleep(50);
  await tab.touch('touchEnd');
}

test('the page draws level 1, a touch drag starts the run and moves the runner, and progress survives a reload', async () => {
  const { server, url } = await serve(pageDir);
  const browser = await launch();
  try {
    const tab = await browser.open();
    await tab.send('Emulation.setDeviceMetricsOverride', { width: 360, height: 640, deviceScaleFactor: 2, mobile: true });
    await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    await openLevel(tab, url);

    const size = await tab.evaluate('[Module.canvas.width, Module.canvas.height]');
    assert.deepEqual(size, [720, 1280], 'the canvas is the screen in device pixels');
    const before = await tab.screenshot();
    fs.writeFileSync(path.join(artifacts, 'web-level1.png'), before);
    const start = readPng(before);
    assert.ok(share(start, RoadGrey) > 0.25, `the road covers the picture (${share(start, RoadGrey)})`);
    assert.ok(runnerPixels(start) > 5000, `the runner is drawn (${runnerPixels(start)} pixels)`);
    const roadAtStart = roadMiddle(start);
    assert.ok(Math.abs(roadAtStart - 0.5) < 0.05, `the runner starts in the road's middle (${roadAtStart})`);
    const levelStarts = (text) => (text || '').split('\n').filter((l) => l.includes('"event":"level_started"')).length;
    assert.equal(levelStarts(await readData(tab, 'telemetry.jsonl')), 0, 'the run waits for a tap');

    // A finger on the road, dragged to the left (towards the first pickups): the run starts and the runner
    // swerves left.
    await drag(tab, 180, 90, 450);
    await sleep(150);
    const after = await tab.screenshot();
    fs.writeFileSync(path.join(artifacts, 'web-after-drag.png'), after);
    const moved = readPng(after);
    assert.ok(runnerPixels(moved) > 5000, `the runner is still drawn (${runnerPixels(moved)} pixels)`);
    assert.ok(roadMiddle(moved) > roadAtStart + 0.05,
      `the runner swerved left: the road's middle went from ${roadAtStart} to ${roadMiddle(moved)}`);
    const telemetry = await readData(tab, 'telemetry.jsonl');
    assert.equal(levelStarts(telemetry), 1, 'the run started: its level start is reported');

    await tab.waitFor('the data directory saved', () => dataSaved(tab));
    const save = await readData(tab, 'Persist Brevlon');
    assert.ok(save && save.includes('CurrentLevel'), 'the save file is there');

    // Reload: the save, the telemetry and the preferences (level 1's start was reported once) come back.
    await openLevel(tab, url);
    assert.equal(await readData(tab, 'Persist Brevlon'), save, 'the save file survives the reload');
    const telemetryAgain = await readData(tab, 'telemetry.jsonl');
    assert.ok(telemetryAgain.startsWith(telemetry), 'the telemetry survives the reload');
    await drag(tab, 180, 120, 450);
    await sleep(400);
    await tab.waitFor('the data directory saved', () => dataSaved(tab));
    assert.equal(levelStarts(await readData(tab, 'telemetry.jsonl')), 1,
      'level 1 was reported started once: the preferences kept it across the reload');
    assert.deepEqual(tab.errors, [], 'no script errors');
  } finally {
    await browser.close();
    server.close();
  }
});
