// Every problem of every script, by script and line; a click goes to it.
import { AlertTriangle, CircleX, Info } from 'lucide-react';
import type { AssetData } from '../../shared/types';
import { sortedProblems } from '../scriptEditor/scriptProblems';
import { useScriptEditorStore } from '../scriptEditor/useScriptEditorStore';

const ICONS = { error: CircleX, warning: AlertTriangle, info: Info } as const;

export function ProblemsList({ scripts }: { scripts: readonly AssetData[] }) {
  const problems = sortedProblems(useScriptEditorStore((state) => state.problems));
  const names = new Map(scripts.map((asset) => [asset.id, asset.name]));
  return (
    <section className="velto-problems" aria-label="TypeScript problems">
      <header className="velto-problems-header">
        Problems <span className="velto-count">{problems.length}</span>
      </header>
      {problems.length === 0 ? (
        <p className="velto-problems-empty velto-muted"> No TypeScript problems in open scripts.</p>
      ) : (
        <ul className="velto-problems-list">
          {problems.map((problem, index) => {
            const Icon = ICONS[problem.severity];
            return (
              <li key={`${problem.assetId}:${index}`}>
                <button
                  type="button"
                  className="velto-problem"
                  data-severity={problem.severity}
                  onClick={() => useScriptEditorStore.getState().navigateTo(problem.assetId, problem.startLine, problem.startColumn)}
                >
                  <Icon size={13} aria-label={problem.severity} />
                  <span className="velto-problem-file">{names.get(problem.assetId) ?? 'Unknown script'}</span>
                  <span className="velto-problem-message">{problem.message}</span>
                  <span className="velto-problem-position">
                    {problem.startLine}:{problem.startColumn}
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
