// The page in headless Chromium, as a phone shows it: it draws level 1 (the runner and the road in their
// colours; the screenshot is kept), a finger dragged across the screen starts the run and moves the
// runner sideways, the game waits paused after the page was hidden until a tap, and what the game saved
// is there again after a reload.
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

// The pen's shells take the colours of the pieces it picks up: bright, clearly different hues.
const RunnerShell = ([r, g, b]) => Math.max(r, g, b) >= 180 && Math.max(r, g, b) - Math.min(r, g, b) >= 100;

// Where the runner stands: the best-filled box of runner colours, 8 % of the width by 12 % of the height
// (the pen's upright body fills it; the road's paint, the labels and the obstacles are too thin or too
// short to fill more than about two thirds of it). Searched between the HUD and the banner, off the
// screen's sides, where the kerbs near the camera are wide; { x, y } is the box's middle as shares of the
// picture, share how much of the box is runner-coloured.
function findRunner(png) {
  const w = png.width, h = png.height, stride = w + 1;
  const sums = new Float64Array(stride * (h + 1));
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const p = png.pixel(x, y);
      const hit = RunnerWhite(p) || RunnerShell(p) ? 1 : 0;
      sums[(y + 1) * stride + x + 1] = hit + sums[y * stride + x + 1] + sums[(y + 1) * stride + x] - sums[y * stride + x];
    }
  const bw = Math.round(w * 0.08), bh = Math.round(h * 0.12);
  let best = { x: NaN, y: NaN, share: 0 };
  for (let y = Math.floor(h * 0.3); y + bh <= Math.floor(h * 0.92); y += 2)
    for (let x = Math.floor(w * 0.2); x + bw <= Math.ceil(w * 0.8); x += 2) {
      const filled = sums[(y + bh) * stride + x + bw] - sums[y * stride + x + bw] - sums[(y + bh) * stride + x] + sums[y * stride + x];
      const share = filled / (bw * bh);
      if (share > best.share) best = { x: (x + bw / 2) / w, y: (y + bh / 2) / h, share };
    }
  return best;
}
const RunnerFill = 0.88;

// Where the road's left edge is on the row 40 % down the picture, as a share of the width: the first pixel
// that 16 road-grey pixels follow. Both kerbs are in sight there while the runner is in the middle.
function roadLeft(png) {
  const y = Math.floor(png.height * 0.4);
  for (let x = 0, run = 0; x < png.width; ++x) {
    run = RoadGrey(png.pixel(x, y)) ? run + 1 : 0;
    if (run === 16) return (x - 15) / png.width;
  }
  return NaN;
}
function share(png, colour) {
  let n = 0, all = 0;
  for (let y = 0; y < png.height; y += 4)
    for (let x = 0; x < png.width; x += 4, ++all)
      if (colour(png.pixel(x, y))) ++n;
  return n / all;
}
// The share of pixels (every fourth row and column) that differ between two pictures of one size.
function difference(a, b) {
  let n = 0, all = 0;
  for (let y = 0; y < a.height; y += 4)
    for (let x = 0; x < a.width; x += 4, ++all) {
      const p = a.pixel(x, y), q = b.pixel(x, y);
      if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 24) ++n;
    }
  return n / all;
}
// The page hidden and shown again at once, as when the player switches to another app and back.
const HideAndShowPage = `(() => {
  const set = (hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  };
  set(true);
  set(false);
})()`;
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

test('the page draws level 1, a touch drag starts the run and moves the runner, a hidden page pauses, and progress survives a reload', async () => {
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
    const runnerAtStart = findRunner(start);
    assert.ok(runnerAtStart.share >= RunnerFill, `the runner is drawn (${JSON.stringify(runnerAtStart)})`);
    assert.ok(Math.abs(runnerAtStart.x - 0.5) < 0.06 && runnerAtStart.y > 0.5,
      `the runner stands in the middle of the lower half (${JSON.stringify(runnerAtStart)})`);
    const roadAtStart = roadLeft(start);
    assert.ok(roadAtStart > 0.02 && roadAtStart < 0.25, `the road's left edge is in sight (${roadAtStart})`);
    const levelStarts = (text) => (text || '').split('\n').filter((l) => l.includes('"event":"level_started"')).length;
    assert.equal(levelStarts(await readData(tab, 'telemetry.jsonl')), 0, 'the run waits for a tap');

    // A finger on the road, dragged to the left (towards the first pickups): the run starts and the runner
    // swerves left.
    await drag(tab, 180, 90, 450);
    await sleep(150);
    const after = await tab.screenshot();
    fs.writeFileSync(path.join(artifacts, 'web-after-drag.png'), after);
    const moved = readPng(after);
    const runnerMoved = findRunner(moved);
    assert.ok(runnerMoved.share >= RunnerFill, `the runner is still drawn (${JSON.stringify(runnerMoved)})`);
    // The camera follows the runner sideways, a little behind it: a swerve to the left shows as the runner
    // left of where it was on the screen, the road moving right, or both; its distance to the road's edge
    // shrinks either way.
    const fromEdge = (runner, png) => runner.x - roadLeft(png);
    assert.ok(fromEdge(runnerMoved, moved) < fromEdge(runnerAtStart, start) - 0.05,
      `the runner swerved left: from ${fromEdge(runnerAtStart, start)} of the width right of the road's edge ` +
      `to ${fromEdge(runnerMoved, moved)} (runner at ${runnerAtStart.x} then ${runnerMoved.x}, road's edge at ` +
      `${roadAtStart} then ${roadLeft(moved)})`);
    const telemetry = await readData(tab, 'telemetry.jsonl');
    assert.equal(levelStarts(telemetry), 1, 'the run started: its level start is reported');

    // Away from the page and back: the game waits, paused (the picture stands still), until a tap goes on.
    await tab.evaluate(HideAndShowPage);
    await sleep(300);
    const pausedA = readPng(await tab.screenshot());
    await sleep(400);
    const pausedB = readPng(await tab.screenshot());
    fs.writeFileSync(path.join(artifacts, 'web-paused.png'), await tab.screenshot());
    assert.ok(difference(pausedA, pausedB) < 0.005,
      `the game stands still after the page was hidden (${difference(pausedA, pausedB)} of the picture changed)`);
    await tab.touch('touchStart', 180, 450);
    await sleep(50);
    await tab.touch('touchEnd');
    await sleep(400);
    const goingOn = readPng(await tab.screenshot());
    assert.ok(difference(pausedB, goingOn) > 0.02,
      `a tap goes on (${difference(pausedB, goingOn)} of the picture changed)`);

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
