// The front end's one kind of failure is `Error`; a failure reported by the
// desktop host is a `HostError` whose message is the host's own text. Whatever
// a caught value is (an Error, or a game script's `throw 'x'`), `errorMessage`
// gives the text that the console or a status line shows.

/** A failure the desktop host reported; `message` is its text, unchanged. */
export class HostError extends Error {
  override readonly name = 'HostError';
}

/**
 * The message of a caught value: an error's message, a text as it is, an error-like record's
 * `message`, the text form of a number or other scalar; the fallback when none of these has text.
 */
export function errorMessage(reason: unknown, fallback: string): string {
  if (reason instanceof Error) return reason.message || fallback;
  if (typeof reason === 'string') return reason || fallback;
  if (typeof reason === 'number' || typeof reason === 'boolean' || typeof reason === 'bigint') return String(reason);
  if (typeof reason === 'object' && reason !== null) {
    // Errors made in another realm (a frame, a worker's structured clone) fail instanceof.
    const message = (reason as { message?: unknown }).message;
    if (typeof message === 'string' && message) return message;
  }
  return fallback;
}
