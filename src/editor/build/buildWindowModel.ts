// The build window's rules as plain functions: the target list, which targets are foreign to the
// host, the texts that depend on the target, and the checks of the game window size.
import type { AndroidOrientation, BuildOptions, BuildResult, BuildTarget, ProjectData } from '../../shared/types';

export interface TargetChoice {
  id: BuildTarget;
  label: string;
  detail: string;
}

export const BUILD_TARGET_CHOICES: readonly TargetChoice[] = [
  { id: 'web', label: 'Web', detail: 'Static HTML + JavaScript' },
  { id: 'windows', label: 'Windows', detail: 'Portable .exe + game data' },
  { id: 'macos', label: 'macOS', detail: 'Portable .app + game data' },
  { id: 'linux', label: 'Linux', detail: 'Portable Velto runner + game data' },
  { id: 'android', label: 'Android', detail: 'Capacitor .apk' },
];

export const ORIENTATION_CHOICES: readonly { id: AndroidOrientation; label: string }[] = [
  { id: 'auto', label: 'Auto (follow device rotation)' },
  { id: 'portrait', label: 'Portrait' },
  { id: 'landscape', label: 'Landscape' },
];

export const MIN_WIDTH = 320;
export const MIN_HEIGHT = 180;
export const NOT_DESKTOP_ERROR = 'Open the editor with “make run” to build files on disk.';
export const NO_OUTPUT_ERROR = 'Choose an output directory before building.';

/** The options being edited: everything but the output folder. */
export type WindowOptions = Omit<BuildOptions, 'outputDirectory'>;

export function initialOptions(project: ProjectData): WindowOptions {
  return {
    target: 'web',
    width: project.settings.width,
    height: project.settings.height,
    fullscreen: false,
    resizable: true,
    appName: '',
    orientation: 'auto',
    iconAssetId: null,
  };
}

const PLATFORM_TARGETS: Readonly<Record<string, BuildTarget>> = { win32: 'windows', darwin: 'macos', linux: 'linux' };

/** Windows, macOS and Linux builds made on another system (every one of them on an unknown host). */
export function isForeignTarget(target: BuildTarget, hostPlatform: string | undefined): boolean {
  if (target !== 'windows' && target !== 'macos' && target !== 'linux') return false;
  return PLATFORM_TARGETS[hostPlatform ?? ''] !== target;
}

export function appSectionSubtitle(target: BuildTarget): string {
  if (target === 'android') return 'Name, orientation & icon';
  if (target === 'windows') return 'Portable runner name';
  return 'Name & icon';
}

export function buildingLine(target: BuildTarget): string {
  if (target === 'windows') return 'Assembling the portable Windows game';
  if (target === 'macos') return 'Assembling the portable macOS app';
  return `Compiling the ${target === 'android' ? 'Android APK' : `${target} package`}… First builds can take several minutes.`;
}

export function successLine(result: BuildResult): { outputPath: string; tail: string } {
  const count = result.includedAssetCount;
  return { outputPath: result.outputPath, tail: ` · ${count} asset${count === 1 ? '' : 's'}` };
}

export function footerNote(target: BuildTarget): string {
  return target === 'windows' || target === 'macos' ? 'The portable runner opens directly in Game Mode.' : 'Editor UI is not loaded by game exports.';
}

export function failureText(reason: unknown): string {
  const text = reason instanceof Error ? reason.message : String(reason ?? '');
  return text === '' ? 'Build failed' : text;
}

/**
 * A size field's number, or the reason it cannot be sent: a build request must never carry NaN or
 * a fraction, and the game window has a smallest size.
 */
export function sizeFieldValue(text: string, label: 'Width' | 'Height'): { value: number } | { error: string } {
  const minimum = label === 'Width' ? MIN_WIDTH : MIN_HEIGHT;
  const trimmed = text.trim();
  const value = trimmed === '' ? Number.NaN : Number(trimmed);
  if (!Number.isInteger(value) || value < minimum) return { error: `${label} must be a whole number of at least ${minimum}.` };
  return { value };
}

export function startingSceneName(project: ProjectData): string | null {
  return project.scenes.find((scene) => scene.id === project.activeSceneId)?.name ?? null;
}
