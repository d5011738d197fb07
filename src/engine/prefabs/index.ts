export * from './prefabs';
