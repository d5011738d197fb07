import type { ScriptSourceLocation } from './scripting/ScriptSourceLocation';

export type RuntimeLogLevel = 'info' | 'warning' | 'error';

export type RuntimeLog = (level: RuntimeLogLevel, message: string, location?: ScriptSourceLocation) => void;
