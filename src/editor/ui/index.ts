import './tokens.css';

export { Button, Kbd, type ButtonProps } from './Button';
export { Dialog, type DialogProps } from './Dialog';
export { Panel, EmptyState } from './Panel';
