// Problems the language service reports for a script, and what a save makes of them.
export type ProblemSeverity = 'error' | 'warning' | 'info';

export interface ScriptProblem {
  assetId: string;
  message: string;
  severity: ProblemSeverity;
  startLine: number;
  startColumn: number;
  endLine: number;
  endColumn: number;
  code?: string;
}

/**
 * The diagnostics a saved script carries: the compiler's, then one "Line N: message" per editor
 * error the compiler did not already report (a syntax error is seen by both and counts once).
 */
export function saveDiagnostics(compilerDiagnostics: readonly string[], problems: readonly ScriptProblem[]): string[] {
  const reported = new Set(compilerDiagnostics.map((text) => text.trim()));
  const extra: string[] = [];
  for (const problem of problems) {
    if (problem.severity !== 'error' || reported.has(problem.message.trim())) continue;
    reported.add(problem.message.trim());
    extra.push(`Line ${problem.startLine}: ${problem.message}`);
  }
  return [...compilerDiagnostics, ...extra];
}

/** All problems, by script id and then start line. */
export function sortedProblems(problems: Readonly<Record<string, readonly ScriptProblem[]>>): ScriptProblem[] {
  return Object.values(problems)
    .flat()
    .sort((a, b) => (a.assetId < b.assetId ? -1 : a.assetId > b.assetId ? 1 : a.startLine - b.startLine));
}

export const countLabel = (count: number, noun: string) => `${count} ${noun}${count === 1 ? '' : 's'}`;
