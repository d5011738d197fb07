import type { AssetData } from '../../shared/types';

// A failure to load a script module, naming the script asset it concerns so that the log line is
// attributed to that script (which may be an imported module, not the component's own script).
export class ScriptModuleError extends Error {
  readonly asset: AssetData;

  constructor(message: string, asset: AssetData, options?: { cause?: unknown; stack?: string }) {
    super(message);
    this.name = 'ScriptModuleError';
    this.asset = asset;
    if (options && 'cause' in options) (this as { cause?: unknown }).cause = options.cause;
    if (options?.stack !== undefined) this.stack = options.stack;
  }
}
