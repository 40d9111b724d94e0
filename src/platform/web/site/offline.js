// The site as an installed, offline app: the service worker (sw.js) keeps
// this build's files. When a new build's worker is ready, the page says so
// under the picture and reloads into it at the player's word, so a page
// never runs on a mix of two builds' files.
const offer = document.getElementById('update');

function offerUpdate(worker) {
  offer.hidden = false;
  window.zorbelkan.refit();
  offer.addEventListener('mousedown', (event) => event.preventDefault());
  offer.addEventListener('click', () => {
    offer.disabled = true;
    reloading = true;
    worker.postMessage('take-over');
  }, { once: true });
}

let reloading = false;
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloading) window.location.reload();
  });
  // After the load, so that keeping the files does not slow the first frame.
  window.addEventListener('load', async () => {
    let registration;
    try {
      registration = await navigator.serviceWorker.register('sw.js');
    } catch (error) {
      console.warn(`Zorbelkan II: the site cannot be kept for offline play: ${error.message}`);
      return;
    }
    const waitForInstalled = (worker) => worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(worker);
    });
    if (registration.waiting && navigator.serviceWorker.controller) offerUpdate(registration.waiting);
    if (registration.installing) waitForInstalled(registration.installing);
    registration.addEventListener('updatefound', () => waitForInstalled(registration.installing));
  });
}
