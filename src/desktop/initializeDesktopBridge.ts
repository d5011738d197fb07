// Installs `window.veltoDesktop` when the page runs inside the desktop shell.
// In a plain browser there is no bridge and the editor keeps its document in
// local storage only.
import { createDesktopBridge, type DesktopBridgeDeps } from './desktopBridge';
import { pageStorage } from './projectPaths';
import { invoke, isInsideShell, listen } from './shellTransport';
import type { VeltoDesktopBridge } from './types';

export const DESKTOP_BRIDGE_READY_MARK = 'velto:desktop-bridge-ready';

export interface DesktopBridgeOptions {
  warn?: DesktopBridgeDeps['warn'];
}

export async function initializeDesktopBridge(options: DesktopBridgeOptions = {}): Promise<VeltoDesktopBridge | null> {
  if (!isInsideShell()) return null;
  if (window.veltoDesktop) return window.veltoDesktop;
  const bridge = await createDesktopBridge({ invoke, listen, storage: pageStorage(), warn: options.warn });
  window.veltoDesktop = bridge;
  // Start-up timing is read from this mark (benchmarks, the DevTools timeline).
  performance.mark(DESKTOP_BRIDGE_READY_MARK);
  return bridge;
}
