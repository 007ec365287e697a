Expires: Mon, 12 Jun 1995 08:00:00 +0000
Content-Length: 3

ab
