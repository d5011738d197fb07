// Data URLs in the same form the browser's file reader produces, built from
// bytes so that Node tools and the editor encode files identically.

const BASE64_CHUNK_BYTES = 3 * 16384; // a multiple of 3, so chunk encodings concatenate

function bytesToBinaryString(bytes: Uint8Array): string {
  let text = '';
  for (let start = 0; start < bytes.length; start += 8192) {
    text += String.fromCharCode.apply(null, Array.from(bytes.subarray(start, start + 8192)));
  }
  return text;
}

export function encodeBase64(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let start = 0; start < bytes.length; start += BASE64_CHUNK_BYTES) {
    parts.push(btoa(bytesToBinaryString(bytes.subarray(start, start + BASE64_CHUNK_BYTES))));
  }
  return parts.join('');
}

/** "data:<media type>;base64,<content>", with "application/octet-stream" for an untyped file. */
export function bytesToDataUrl(bytes: Uint8Array, mimeType: string): string {
  return `data:${mimeType || 'application/octet-stream'};base64,${encodeBase64(bytes)}`;
}

/** The bytes of a base64 data URL, or null when the text is not one. */
export function dataUrlToBytes(dataUrl: string): Uint8Array | null {
  const match = /^data:[^,]*;base64,/i.exec(dataUrl);
  if (!match) return null;
  let binary: string;
  try {
    binary = atob(dataUrl.slice(match[0].length));
  } catch {
    return null;
  }
  const bytes = new Uint8Array(binary.length);
  for (let index = 0; index < binary.length; index += 1) bytes[index] = binary.charCodeAt(index);
  return bytes;
}
