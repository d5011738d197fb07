// Generated-to-original position lookup for compiled scripts. Stack traces name positions in the
// compiled JavaScript; people read the TypeScript, so every reported location goes through the
// script's source map (standard version 3, base64 VLQ mappings).
import { decode } from '@jridgewell/sourcemap-codec';

export interface SourceMapLike {
  version?: number;
  mappings: string;
  sources?: string[];
}

// Per generated line: [generatedColumn, originalLine, originalColumn] triples, sorted by column.
type DecodedLines = number[][];

/** The mappings as 0-based positions per generated line; segments that name no original position are left out. */
export function decodeMappings(mappings: string): DecodedLines {
  return decodeOrNothing(mappings).map((segments) => {
    const line: number[] = [];
    for (const segment of segments) {
      if (segment.length >= 4) line.push(segment[0], segment[2] as number, segment[3] as number);
    }
    return line;
  });
}

// A map from a hand-edited or damaged document must not turn a script error report into a second
// failure: without readable mappings the generated positions are reported.
function decodeOrNothing(mappings: string): ReturnType<typeof decode> {
  try {
    return decode(mappings);
  } catch {
    return [];
  }
}

const decodedCache = new WeakMap<SourceMapLike, DecodedLines>();

function decoded(map: SourceMapLike): DecodedLines {
  let lines = decodedCache.get(map);
  if (!lines) {
    lines = decodeMappings(typeof map.mappings === 'string' ? map.mappings : '');
    decodedCache.set(map, lines);
  }
  return lines;
}

export interface SourcePosition {
  line: number;
  column: number;
}

// Maps a 1-based generated position to the 1-based original one; undefined when the map has no
// segment on that line.
export function originalPosition(map: SourceMapLike, generated: SourcePosition): SourcePosition | undefined {
  const line = decoded(map)[generated.line - 1];
  if (!line || line.length === 0) return undefined;
  const column = generated.column - 1;
  let best = 0;
  for (let i = 0; i < line.length; i += 3) {
    if (line[i] <= column) best = i;
    else break;
  }
  return { line: line[best + 1] + 1, column: line[best + 2] + 1 + Math.max(0, column - line[best]) };
}
