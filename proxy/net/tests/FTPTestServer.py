# An FTP server for the generator tests: pyftpdlib on a free port of the loopback address given
# as the third argument, serving the folder given as the first argument to "anonymous" and to the user "kid" (password "secret"), both
# read-only. The port goes to the file named by the second argument once the server listens.
# The server ends by itself after a few minutes, so a test that dies cannot leave it behind.
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

LIFETIME_SECONDS = 300

root, port_file = sys.argv[1], sys.argv[2]
authorizer = DummyAuthorizer()
authorizer.add_anonymous(root)
authorizer.add_user("kid", "secret", root, perm="elr")
FTPHandler.authorizer = authorizer
FTPHandler.banner = "Joyvale test server ready."
# A refused login is answered at once, not after the usual pause.
FTPHandler.auth_failed_timeout = 0
server = FTPServer((sys.argv[3], 0), FTPHandler)

with open(port_file + ".tmp", "w") as out:
    out.write("%d\n" % server.address[1])
os.rename(port_file + ".tmp", port_file)

threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
server.serve_forever()
