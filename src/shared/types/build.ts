// Build request and result records exchanged between the build window, the host and the builder.
import type { ProjectData } from './project';

export const BUILD_TARGETS = ['web', 'windows', 'macos', 'linux', 'android'] as const;
export type BuildTarget = (typeof BUILD_TARGETS)[number];

export type AndroidOrientation = 'auto' | 'portrait' | 'landscape';

export interface BuildOptions {
  target: BuildTarget;
  outputDirectory: string;
  width: number;
  height: number;
  fullscreen: boolean;
  resizable: boolean;
  /** A blank name means the project's name. */
  appName?: string;
  orientation?: AndroidOrientation;
  /** An image asset used as application icon; null means the default icon. */
  iconAssetId?: string | null;
}

export interface BuildRequest {
  project: ProjectData;
  options: BuildOptions;
}

export interface BuildResult {
  target: BuildTarget;
  outputPath: string;
  includedAssetCount: number;
  artifactPaths: string[];
}
