// The TypeScript compiler is several megabytes; it is loaded the first time a
// script is compiled (its own chunk in the page build) and kept afterwards.
export type TypeScriptApi = typeof import('typescript');

let loaded: Promise<TypeScriptApi> | null = null;

export function loadTypeScript(): Promise<TypeScriptApi> {
  if (!loaded) {
    loaded = import('typescript').then(
      // The package is CommonJS: Node hands it over as the default export, the
      // bundler sometimes as the namespace itself.
      (module) => ((module as { default?: TypeScriptApi }).default ?? module) as TypeScriptApi,
      (error: unknown) => {
        // A failed load is not kept, so a later compile can try again.
        loaded = null;
        throw error;
      },
    );
  }
  return loaded;
}
