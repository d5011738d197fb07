// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { McpConfigRecord } from '../../desktop/types';
import { driveStore, sampleProject } from '../store/testing/storeDriver';
import { McpSetupDialog } from './McpSetupDialog';

afterEach(cleanup);

const available: McpConfigRecord = {
  available: true,
  reason: null,
  projectPath: '/data/mcp/active-project.velto.json',
  serverPath: '/app/resources/dist-mcp/velto-mcp.mjs',
  config: {
    mcpServers: {
      velto: {
        args: ['/app/resources/dist-mcp/velto-mcp.mjs', '--project', '/data/mcp/active-project.velto.json'],
        command: '/usr/bin/node',
        env: { VELTO_RUNTIME_TEMPLATE_DIRECTORY: '/app/resources/dist-runtime' },
      },
    },
  },
};

async function open(getMcpConfig: () => Promise<McpConfigRecord>) {
  const driver = driveStore({ project: sampleProject() });
  const bridge = { getMcpConfig: vi.fn(getMcpConfig) };
  const onClose = vi.fn();
  await act(async () => {
    render(<McpSetupDialog store={driver.store} bridge={bridge} onClose={onClose} />);
  });
  return { driver, bridge, onClose };
}

describe('the MCP setup dialog', () => {
  it('shows the configuration for the current project and copies exactly its text', async () => {
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const { bridge, driver } = await open(async () => available);
    expect(bridge.getMcpConfig).toHaveBeenCalledWith(driver.store.getState().project);
    expect(screen.getByText('/data/mcp/active-project.velto.json')).toBeTruthy();
    expect(screen.getByText('stdio · spawned by client')).toBeTruthy();
    const text = JSON.stringify(available.config, null, 2);
    expect((screen.getByLabelText('MCP client configuration') as HTMLTextAreaElement).value).toBe(text);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Copy Config' })));
    expect(writeText).toHaveBeenCalledWith(text);
    expect(screen.getByRole('button', { name: 'Copied' })).toBeTruthy();
    // A change of the project while open asks again (and so refreshes the workspace file).
    await act(async () => driver.store.getState().createEmptyEntity());
    expect(bridge.getMcpConfig).toHaveBeenCalledTimes(2);
  });

  it('without the server shows only its introduction and footer', async () => {
    await open(async () => ({ ...available, available: false, reason: 'Run make mcp before configuring MCP', config: null }));
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Done' }));
    expect(screen.getByText('Control every project with one MCP configuration')).toBeTruthy();
    expect(screen.getByText('22 tools · 2 resources · active-project access')).toBeTruthy();
    expect(screen.queryByText('Workspace')).toBeNull();
    expect(screen.queryByText(/Run make mcp/)).toBeNull();
  });

  it('shows a failure and closes from Done, the close button and the backdrop', async () => {
    const { onClose } = await open(async () => Promise.reject(new Error('no data directory')));
    expect(screen.getByRole('alert').textContent).toBe('no data directory');
    fireEvent.click(screen.getByRole('button', { name: 'Done' }));
    fireEvent.click(screen.getByRole('button', { name: 'Close MCP setup' }));
    fireEvent.pointerDown(screen.getByRole('dialog').parentElement as HTMLElement);
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});
