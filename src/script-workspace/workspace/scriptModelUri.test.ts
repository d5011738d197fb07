import { describe, expect, it } from 'vitest';
import { SCRIPT_MODEL_ROOT, scriptModelUri } from './scriptModelUri';

describe('script model addresses', () => {
  it.each(['Player.ts', 'My Script.ts', 'Level #2.ts', 'What?.ts', '100%.ts', 'Größe ✓.ts', 'a/b.ts'])('%j stays one path segment that reads back as the name', (name) => {
    const uri = new URL(scriptModelUri(name));
    expect(uri.protocol).toBe('file:');
    expect(uri.search).toBe('');
    expect(uri.hash).toBe('');
    const segment = uri.pathname.slice('/project/scripts/'.length);
    expect(segment).not.toContain('/');
    expect(decodeURIComponent(segment)).toBe(name);
    expect(scriptModelUri(name).startsWith(SCRIPT_MODEL_ROOT)).toBe(true);
  });
});
