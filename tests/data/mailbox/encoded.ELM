From: =?utf-8?q?J=C3=B6rg?= <joerg@example.de>
Subject: =?iso-8859-1?q?caf=E9?= time
Content-Length: 3

ok
From: Ann <ann@example.org>
Subject: Bread
Content-Length: 3

hi
