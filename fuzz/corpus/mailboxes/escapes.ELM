From: Z\Y
Subject: tab	here été
Content-Length: 9

	q\x
> y
