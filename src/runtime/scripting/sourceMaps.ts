// Generated-to-original position lookup for compiled scripts. Stack traces name positions in the
// compiled JavaScript; people read the TypeScript, so every reported location goes through the
// script's source map (standard version 3, base64 VLQ mappings).

export interface SourceMapLike {
  version?: number;
  mappings: string;
  sources?: string[];
}

// Per generated line: [generatedColumn, originalLine, originalColumn] triples, sorted by column.
type DecodedLines = number[][];

const BASE64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const BASE64_VALUES = new Map<string, number>([...BASE64].map((char, index) => [char, index]));

function decodeSegment(segment: string): number[] {
  const values: number[] = [];
  let value = 0;
  let shift = 0;
  for (const char of segment) {
    const digit = BASE64_VALUES.get(char);
    if (digit === undefined) break;
    value += (digit & 31) << shift;
    if (digit & 32) {
      shift += 5;
    } else {
      values.push(value & 1 ? -(value >>> 1) : value >>> 1);
      value = 0;
      shift = 0;
    }
  }
  return values;
}

export function decodeMappings(mappings: string): DecodedLines {
  const lines: DecodedLines = [];
  let originalLine = 0;
  let originalColumn = 0;
  for (const lineText of mappings.split(';')) {
    const line: number[] = [];
    let generatedColumn = 0;
    for (const segment of lineText.split(',')) {
      if (segment === '') continue;
      const fields = decodeSegment(segment);
      generatedColumn += fields[0] ?? 0;
      if (fields.length >= 4) {
        originalLine += fields[2];
        originalColumn += fields[3];
        line.push(generatedColumn, originalLine, originalColumn);
      }
    }
    lines.push(line);
  }
  return lines;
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
