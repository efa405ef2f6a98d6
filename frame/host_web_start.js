// Started by Node as a script, a program of the web build runs at once;
// loaded by the page, it waits for the page to make a run of it.
if (typeof require === 'function' && require.main === module)
  module.exports();
