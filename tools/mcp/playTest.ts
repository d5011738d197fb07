// A headless play-test: the project's scene on the real runtime, driven by a manual frame source
// for a fixed number of 1/60-second frames, with the log lines and where every entity ended up.
import { GameRuntime, type RuntimeLogLevel } from '../../src/runtime/GameRuntime';
import { ManualFrameSource } from '../../src/runtime/frameSource';
import type { ProjectData } from '../../src/shared/types';
import { resolveWorldTransforms } from '../../src/shared/utils/transforms';
import { requireScene } from './sceneAccess';

const FRAME_MILLISECONDS = 1000 / 60;

export interface PlayTestReport {
  frames: number;
  sceneId: string;
  sceneName: string;
  logs: { level: RuntimeLogLevel; message: string }[];
  entities: { id: string; name: string; position: { x: number; y: number } }[];
}

export async function playTest(project: ProjectData, frames: number, sceneId?: string): Promise<PlayTestReport> {
  const start = requireScene(project, sceneId);
  const source = new ManualFrameSource();
  const logs: PlayTestReport['logs'] = [];
  let recording = true;
  const runtime = new GameRuntime(
    project,
    start.id,
    {
      onFrame: () => {},
      onLog: (level, message) => {
        if (recording) logs.push({ level, message });
      },
    },
    { frameSource: source },
  );
  try {
    await runtime.start(null);
    for (let frame = 0; frame < frames; frame += 1) source.frame(FRAME_MILLISECONDS);
    const scene = runtime.getScene();
    const world = resolveWorldTransforms(scene);
    const entities = scene.entities.map((entity) => {
      const position = world.get(entity.id)?.position ?? { x: 0, y: 0 };
      return { id: entity.id, name: entity.name, position: { x: position.x, y: position.y } };
    });
    return { frames, sceneId: scene.id, sceneName: scene.name, logs, entities };
  } finally {
    // The runtime's own stop line is about the editor's Play Mode, not about the game.
    recording = false;
    runtime.stop();
  }
}
