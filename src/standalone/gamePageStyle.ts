// The look of the game pages: the canvas fills the window at its logical aspect
// ratio over the game's background colour, with the status line at the bottom.
const STYLE_ID = 'velto-game-page-style';

const CSS = `
html, body { margin: 0; height: 100%; overflow: hidden; background: #0f1210; }
#game-root { position: fixed; inset: 0; background: var(--game-background, #0f1210); }
#game-viewport { position: absolute; inset: 0; display: flex; align-items: center; justify-content: center; }
#game-canvas { width: 100% !important; height: 100% !important; object-fit: contain; outline: none; display: block; image-rendering: auto; }
#game-status { position: absolute; left: 12px; right: 12px; bottom: 12px; padding: 8px 12px; border-radius: 6px;
  font: 13px/1.4 system-ui, sans-serif; color: #e8efe9; background: rgba(15, 18, 16, 0.85); }
#game-status[data-level="error"] { color: #ffd3cc; background: rgba(90, 20, 16, 0.9); }
#game-status[hidden] { display: none; }
`;

export function installGamePageStyle(doc: Document): void {
  if (doc.getElementById(STYLE_ID)) return;
  const style = doc.createElement('style');
  style.id = STYLE_ID;
  style.textContent = CSS;
  doc.head.appendChild(style);
}
