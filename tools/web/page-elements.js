// The page's elements that its modules share, by their ids in index.html, and the program's keys
// as index.html has them (from page_words.py: L and R for the demo).
export const root = document.documentElement;
export const canvas = document.getElementById('screens');
export const message = document.getElementById('message');
export const loading = document.getElementById('loading');
export const intro = document.getElementById('intro');
export const stage = document.getElementById('stage');
export const paceNote = document.getElementById('pace');
export const foldButton = document.getElementById('fold');
export const fullscreenButton = document.getElementById('fullscreen');
// Only the demo's page names the rendering it shows.
export const renderingName = document.getElementById('rendering');
// The program's keys, each with its button: name to element, in the page's order.
export const buttons = Object.fromEntries([...document.querySelectorAll('#stage button[data-key]')]
  .map((b) => [b.dataset.key, b]));
export const keyNames = Object.keys(buttons);
