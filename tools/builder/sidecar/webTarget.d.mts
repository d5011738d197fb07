// Types of the web target for TypeScript callers (the MCP server's build_web).
export interface WebBuildResult {
  target: 'web';
  outputPath: string;
  includedAssetCount: number;
  artifactPaths: string[];
}

export function buildWeb(project: unknown, options: Record<string, unknown>, runtimeFolder: string): WebBuildResult;
