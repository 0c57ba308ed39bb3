# The folders of standard C++ that the browser's module is built from: the core,
# the models, and of pool/ the values the class's pages share with its server.
set(NUPERAKO_MODULE_FOLDERS core board graph help pool classview)
