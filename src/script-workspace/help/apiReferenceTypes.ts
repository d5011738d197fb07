// The scripting API reference as data: one entry per public declaration of the runtime and the
// shared project types, and one per member. Made at build time from the sources.
export type ApiEntryKind = 'class' | 'interface' | 'object' | 'type' | 'function' | 'method' | 'property';

export type ApiCategory = 'Animation' | 'Audio' | 'Core' | 'Graphics' | 'Input' | 'Physics' | 'Scene' | 'Storage';

export interface ApiParameter {
  name: string;
  type: string;
  description: string;
}

export interface ApiEntry {
  id: string;
  name: string;
  qualifiedName: string;
  parentName?: string;
  kind: ApiEntryKind;
  category: ApiCategory;
  description: string;
  signature: string;
  type?: string;
  parameters: ApiParameter[];
  returnType?: string;
  examples: string[];
  since: string;
  source: { file: string; line: number };
  related: string[];
}

export interface ApiReference {
  schemaVersion: 1;
  engineVersion: string;
  entries: ApiEntry[];
}
