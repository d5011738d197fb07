// The desktop host's own surfaces under a plain X server: the native menu bar
// and an opened menu are dark with readable text (sampled from the screen,
// since a page screenshot cannot see native widgets), and the editor and
// preview windows carry Velto's icon for title bars and task switchers.
// Screenshots are kept under test-results/ as artefacts.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createSpriteRenderer, vec } from '../src/engine/components/factories';
import {
  EDITOR_URL,
  REPO_ROOT,
  delay,
  nativeWindows,
  startDesktopHost,
  startXvfb,
  waitFor,
  type DesktopHost,
  type PageSession,
  type XvfbDisplay,
} from './support/desktop-host';
import { captureScreen, windowGeometry, windowIconSizes, type WindowGeometry } from './support/screen-capture';
import { encodePng, type DecodedImage, type Rgba } from './render-support/png';
import { fixtureEntity, fixtureProject } from './render-support/fixtures';

type Rgb = [number, number, number];
const ARTEFACTS = path.join(REPO_ROOT, 'test-results');

function luminance([r, g, b]: Rgb): number {
  const channel = (value: number) => {
    const v = value / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

function contrast(a: Rgb, b: Rgb): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

interface Region {
  x: number;
  y: number;
  width: number;
  height: number;
}

function pixelsOf(image: DecodedImage, region: Region): Rgb[] {
  const pixels: Rgb[] = [];
  for (let y = region.y; y < region.y + region.height; y += 1) {
    for (let x = region.x; x < region.x + region.width; x += 1) {
      const i = (y * image.width + x) * 4;
      pixels.push([image.data[i], image.data[i + 1], image.data[i + 2]]);
    }
  }
  return pixels;
}

/** The region's background (its most common colour) and the text colour that stands out most from it. */
function backgroundAndText(image: DecodedImage, region: Region): { background: Rgb; text: Rgb; ratio: number } {
  const pixels = pixelsOf(image, region);
  const counts = new Map<string, number>();
  for (const pixel of pixels) counts.set(pixel.join(','), (counts.get(pixel.join(',')) ?? 0) + 1);
  const background = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number) as Rgb;
  let text = background;
  for (const pixel of pixels) if (contrast(pixel, background) > contrast(text, background)) text = pixel;
  return { background, text, ratio: contrast(text, background) };
}

function differs(before: DecodedImage, after: DecodedImage, region: Region): boolean {
  const a = pixelsOf(before, region);
  const b = pixelsOf(after, region);
  return a.some((pixel, i) => pixel.some((value, c) => Math.abs(value - b[i][c]) > 16));
}

async function saveArtefact(name: string, image: DecodedImage, region: Region): Promise<void> {
  const pixels: Rgba[] = pixelsOf(image, region).map(([r, g, b]) => [r, g, b, 255]);
  await mkdir(ARTEFACTS, { recursive: true });
  await writeFile(path.join(ARTEFACTS, name), encodePng(region.width, region.height, pixels));
}

async function xdotool(display: XvfbDisplay, ...args: string[]): Promise<void> {
  const { spawn } = await import('node:child_process');
  await new Promise<void>((resolve, reject) => {
    const child = spawn('xdotool', args, { env: { ...process.env, DISPLAY: display.display }, stdio: 'ignore' });
    child.once('error', reject);
    child.once('exit', () => resolve());
  });
}

let display: XvfbDisplay;
let host: DesktopHost;
let editor: PageSession;
let editorWindow: { id: string; geometry: WindowGeometry };
// The menu titles sit in the first rows of the window; Fusion's bar is taller than this band.
const BAR_BAND = 18;

beforeAll(async () => {
  display = await startXvfb();
  host = await startDesktopHost({ display });
  editor = await host.connect(await host.waitForPage((target) => target.url.startsWith(EDITOR_URL)));
  const window = await waitFor('the editor window', async () => (await nativeWindows(display)).find((w) => w.title.includes('Velto')), 20000);
  editorWindow = { id: window.id, geometry: await windowGeometry(display, window.id) };
  // The page installs the application menu once it has started.
  await waitFor(
    'the native menu bar with its titles',
    async () => {
      const { x, y } = editorWindow.geometry;
      const shot = await captureScreen(display);
      return backgroundAndText(shot, { x, y: y + 2, width: 420, height: BAR_BAND }).ratio > 2;
    },
    30000,
    250,
  );
});

afterAll(async () => {
  await editor?.close();
  await host?.stop();
  await display?.stop();
});

describe('the host draws its native surfaces dark and readable', () => {
  it('menu titles stand out from the menu bar, and an opened menu is dark with readable entries', async () => {
    const { x, y, width } = editorWindow.geometry;
    const before = await captureScreen(display);
    const bar = backgroundAndText(before, { x, y: y + 2, width: 420, height: BAR_BAND });
    expect(luminance(bar.background)).toBeLessThan(0.05);
    expect(bar.ratio).toBeGreaterThanOrEqual(4.5);

    // Open the first menu ("Velto") with a click on its title.
    await xdotool(display, 'mousemove', String(x + 20), String(y + 10), 'click', '1');
    const popup: Region = { x: x + 2, y: y + BAR_BAND + 10, width: 200, height: 120 };
    const after = await waitFor(
      'the menu to open',
      async () => {
        const shot = await captureScreen(display);
        return differs(before, shot, popup) ? shot : undefined;
      },
      10000,
      200,
    );
    await delay(200);
    const opened = await captureScreen(display);
    await saveArtefact('desktop-menu-open.png', opened, { x, y, width: Math.min(width, 900), height: 360 });
    const menu = backgroundAndText(after, popup);
    expect(luminance(menu.background)).toBeLessThan(0.05);
    expect(menu.ratio).toBeGreaterThanOrEqual(4.5);
    await xdotool(display, 'key', 'Escape');
  });

  it('the editor and the preview window offer Velto icon at several sizes', async () => {
    const editorIcons = await windowIconSizes(display, editorWindow.id);
    expect(editorIcons).toEqual(expect.arrayContaining([16, 32, 48, 256]));

    const project = fixtureProject('Icon Check', [fixtureEntity('block', vec(0, 0), [createSpriteRenderer(null, vec(40, 40))])]);
    expect((await editor.invoke('open_game_preview', { project })).ok).toBe(true);
    const preview = await waitFor('the preview window', async () => (await nativeWindows(display)).find((w) => w.title.startsWith('Icon Check')), 30000);
    expect(await windowIconSizes(display, preview.id)).toEqual(expect.arrayContaining([16, 32, 48, 256]));
    await editor.invoke('close_game_preview');
  });
});
