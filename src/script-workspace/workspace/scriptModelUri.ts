// Where a script's text model lives for the language service: "/project/scripts/" and the file
// name, escaped, so any name the asset rules allow (spaces, "#", "?", "%", any script) is one
// path segment and the marker events find their script again.
export const SCRIPT_MODEL_ROOT = 'file:///project/scripts/';

export function scriptModelUri(name: string): string {
  return SCRIPT_MODEL_ROOT + encodeURIComponent(name);
}
