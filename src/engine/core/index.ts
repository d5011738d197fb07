export * from './Scene';
export * from './sceneValidation';
