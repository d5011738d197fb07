// The editor's buttons: one look, three weights, optional icon and shortcut hint.
import type { ButtonHTMLAttributes, ReactNode } from 'react';

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: 'default' | 'primary' | 'ghost';
  size?: 'default' | 'large';
  icon?: ReactNode;
}

export function Button({ variant = 'default', size = 'default', icon, className, children, type = 'button', ...rest }: ButtonProps) {
  const classes = ['velto-button'];
  if (variant !== 'default') classes.push(`velto-button-${variant}`);
  if (size === 'large') classes.push('velto-button-large');
  if (icon && !children) classes.push('velto-icon-button');
  if (className) classes.push(className);
  return (
    <button type={type} className={classes.join(' ')} {...rest}>
      {icon}
      {children}
    </button>
  );
}

export function Kbd({ children }: { children: ReactNode }) {
  return <kbd className="velto-kbd">{children}</kbd>;
}
