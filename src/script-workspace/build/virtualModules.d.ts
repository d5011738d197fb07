// The modules the build makes for the script workspace (see vitePlugin.ts).
declare module 'virtual:velto-engine-declarations' {
  /** Declaration texts by their path under "file:///engine/". */
  export const ENGINE_DECLARATIONS: Record<string, string>;
}

declare module 'virtual:velto-api-reference' {
  export const API_REFERENCE: import('../help/apiReferenceTypes').ApiReference;
}
