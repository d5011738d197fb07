// The scripting help window: search on the left, the shown entry on the right with its
// signature, parameters, examples, the templates that use it, members and related entries.
import { useEffect, useRef, useState } from 'react';
import { X } from 'lucide-react';
import type { DialogProps } from '../../editor/shell';
import { useEditorStore } from '../../editor/store';
import { scriptFileName } from '../scriptAssets';
import { useScriptEditorStore } from '../scriptEditor/useScriptEditorStore';
import type { ScriptTemplate } from '../templates/scriptTemplates';
import { useApiHelpStore } from './apiHelpStore';
import { API_REFERENCE, apiEntry, searchApiReference } from './apiReference';
import type { ApiEntry } from './apiReferenceTypes';
import { templatesUsing } from './templateLinks';
import '../dialogs/dialogs.css';

const COPIED_MILLISECONDS = 1200;

function CopyButton({ text, label }: { text: string; label: string }) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = window.setTimeout(() => setCopied(false), COPIED_MILLISECONDS);
    return () => window.clearTimeout(timer);
  }, [copied]);
  return (
    <button
      type="button"
      className="velto-button velto-button-ghost"
      onClick={() => {
        navigator.clipboard?.writeText(text).then(
          () => setCopied(true),
          () => setCopied(false),
        );
      }}
    >
      {copied ? 'Copied' : label}
    </button>
  );
}

const title = (entry: ApiEntry) => `${entry.qualifiedName}${entry.kind === 'method' ? '()' : ''}`;

function TemplateLink({ template }: { template: ScriptTemplate }) {
  const fileName = scriptFileName(template.defaultName);
  const existing = useEditorStore((state) => state.project.assets.find((asset) => asset.type === 'script' && asset.name.toLowerCase() === fileName.toLowerCase()));
  const open = async () => {
    const scripts = useScriptEditorStore.getState();
    const id = existing?.id ?? (await scripts.createScript(template.defaultName, template.id));
    if (id) scripts.openScript(id);
    useApiHelpStore.getState().closeDocumentation();
  };
  return (
    <li className="velto-help-template">
      <span className="velto-mono">{fileName}</span>
      <span className="velto-muted">{template.description}</span>
      <button type="button" className="velto-button" onClick={() => void open()}>
        {existing ? 'Open' : 'Add & open'}
      </button>
    </li>
  );
}

function EntryView({ entry }: { entry: ApiEntry }) {
  const select = useApiHelpStore((state) => state.selectEntry);
  const members = entry.parentName ? [] : API_REFERENCE.entries.filter((other) => other.parentName === entry.name);
  const links = templatesUsing(entry);
  return (
    <article className="velto-help-entry" aria-label={entry.qualifiedName}>
      <nav className="velto-help-breadcrumb" aria-label="Breadcrumb">
        <span>Scripting API</span> / <span>{entry.category}</span>
        {entry.parentName && (
          <>
            {' '}/{' '}
            <button type="button" className="velto-link" onClick={() => select(entry.parentName as string)}>
              {entry.parentName}
            </button>
          </>
        )}
      </nav>
      <div className="velto-kicker">{entry.kind}</div>
      <h3 className="velto-help-title">{title(entry)}</h3>
      <div className="velto-muted">Since {entry.since}</div>
      <p className="velto-help-description">{entry.description}</p>
      <div className="velto-help-signature">
        <code>{entry.signature}</code>
        <CopyButton text={entry.signature} label="Copy" />
      </div>
      {entry.parameters.length > 0 && (
        <section>
          <h4>Parameters</h4>
          <ul className="velto-help-list">
            {entry.parameters.map((parameter) => (
              <li key={parameter.name}>
                <code>
                  {parameter.name}: {parameter.type}
                </code>{' '}
                <span className="velto-muted">{parameter.description || `${parameter.name} argument.`}</span>
              </li>
            ))}
          </ul>
        </section>
      )}
      {entry.returnType && entry.returnType !== 'void' && (
        <section>
          <h4>Returns</h4>
          <code>{entry.returnType}</code>
        </section>
      )}
      {entry.examples.map((example, index) => (
        <section key={index}>
          <h4>Example</h4>
          <pre className="velto-help-example">{example}</pre>
          <CopyButton text={example} label="Copy code" />
        </section>
      ))}
      {links.length > 0 && (
        <section>
          <h4>Used by editable examples</h4>
          <ul className="velto-help-list">
            {links.map((template) => (
              <TemplateLink key={template.id} template={template} />
            ))}
          </ul>
        </section>
      )}
      {members.length > 0 && (
        <section>
          <h4>Members</h4>
          <ul className="velto-help-list">
            {members.map((member) => (
              <li key={member.id}>
                <button type="button" className="velto-link velto-mono" onClick={() => select(member.id)}>
                  {member.name}
                  {member.kind === 'method' ? '()' : ''}
                </button>{' '}
                <span className="velto-muted">{member.description}</span>
              </li>
            ))}
          </ul>
        </section>
      )}
      {entry.related.length > 0 && (
        <section>
          <h4>Related</h4>
          <div className="velto-help-related">
            {entry.related.map((id) => (
              <button key={id} type="button" className="velto-button" onClick={() => select(id)}>
                {id}
              </button>
            ))}
          </div>
        </section>
      )}
      <footer className="velto-muted velto-mono">
        Source: {entry.source.file}:{entry.source.line}
      </footer>
    </article>
  );
}

function EntryList({ query }: { query: string }) {
  const select = useApiHelpStore((state) => state.selectEntry);
  if (query.trim()) {
    const results = searchApiReference(query);
    return (
      <div>
        <div className="velto-muted velto-help-count">{results.length} results</div>
        <ul className="velto-help-results">
          {results.map((entry) => (
            <li key={entry.id}>
              <button type="button" onClick={() => select(entry.id)}>
                <span className="velto-mono">{entry.qualifiedName}</span>
                <span className="velto-muted">{entry.category}</span>
              </button>
            </li>
          ))}
        </ul>
      </div>
    );
  }
  const categories = [...new Set(API_REFERENCE.entries.map((entry) => entry.category))];
  return (
    <div>
      {categories.map((category) => (
        <section key={category}>
          <div className="velto-kicker">{category}</div>
          <ul className="velto-help-results">
            {API_REFERENCE.entries
              .filter((entry) => entry.category === category && !entry.parentName)
              .map((entry) => (
                <li key={entry.id}>
                  <button type="button" onClick={() => select(entry.id)}>
                    <span className="velto-mono">{entry.name}</span>
                    <span className="velto-muted">{entry.kind}</span>
                  </button>
                </li>
              ))}
          </ul>
        </section>
      ))}
    </div>
  );
}

export default function ScriptingHelp({ onClose }: DialogProps) {
  const query = useApiHelpStore((state) => state.query);
  const selectedId = useApiHelpStore((state) => state.selectedId);
  const setQuery = useApiHelpStore((state) => state.setQuery);
  const search = useRef<HTMLInputElement>(null);
  useEffect(() => search.current?.focus(), []);
  const shown = (selectedId ? apiEntry(selectedId) : undefined) ?? searchApiReference(query, 1)[0];
  return (
    <div
      className="velto-dialog-backdrop"
      onPointerDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label="Scripting API"
        className="velto-help"
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.stopPropagation();
            onClose();
          }
        }}
      >
        <header className="velto-help-header">
          <div>
            <div className="velto-kicker">REFERENCE · ENGINE {API_REFERENCE.engineVersion}</div>
            <h2 className="velto-dialog-title"> Scripting API</h2>
          </div>
          <input
            ref={search}
            className="velto-input velto-help-search"
            aria-label="Search classes, methods, events…"
            placeholder="Search classes, methods, events…"
            value={query}
            onChange={(event) => setQuery(event.target.value)}
          />
          <button type="button" className="velto-button velto-button-ghost velto-icon-button" aria-label="Close scripting help" title="Close scripting help" onClick={onClose}>
            <X size={16} aria-hidden="true" />
          </button>
        </header>
        <div className="velto-help-body">
          <nav className="velto-help-index" aria-label="Reference entries">
            <EntryList query={query} />
          </nav>
          <div className="velto-help-main">
            {shown ? (
              <EntryView entry={shown} />
            ) : (
              <div className="velto-help-none">
                <p>No API matches “{query}”</p>
                <p className="velto-muted">Try a class name, method, component, or lifecycle event.</p>
              </div>
            )}
          </div>
        </div>
      </div>
    </div>
  );
}
