declare module 'poly-decomp' {
  type Point = [number, number];
  export function makeCCW(polygon: Point[]): boolean;
  export function quickDecomp(polygon: Point[]): Point[][];
  export function removeCollinearPoints(polygon: Point[], precision?: number): number;
}
