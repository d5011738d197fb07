// Body operations whose published type declarations lag behind the engine version in use.
import Matter from 'matter-js';

interface BodyOperations {
  setPosition(body: Matter.Body, position: Matter.Vector, updateVelocity?: boolean): void;
  rotate(body: Matter.Body, rotation: number, point?: Matter.Vector, updateVelocity?: boolean): void;
}

const operations = Matter.Body as unknown as BodyOperations;

/** Moves the body; with updateVelocity false its velocity is kept. */
export function setBodyPosition(body: Matter.Body, position: Matter.Vector, updateVelocity: boolean): void {
  operations.setPosition(body, position, updateVelocity);
}

/** Turns the body by the rotation (radians) about the point. */
export function rotateBodyAbout(body: Matter.Body, rotation: number, point: Matter.Vector): void {
  operations.rotate(body, rotation, point, false);
}
