// The address a game script goes by: the compiler writes it into the script's
// source map and the runtime names the evaluated code by it, so stack traces,
// the map and the developer tools all agree. Names are URI-escaped, since an
// address with a space or a "%" in it is no valid URL.

export const SCRIPT_ADDRESS_PREFIX = 'velto://scripts/';

/** The part of the address after the prefix, as stack traces show it. */
export function scriptAddressName(assetName: string): string {
  return encodeURI(assetName);
}

export function scriptAddress(assetName: string): string {
  return `${SCRIPT_ADDRESS_PREFIX}${scriptAddressName(assetName)}`;
}
