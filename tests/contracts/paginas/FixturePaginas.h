#pragma once
// The contract pages' tests: a database with a holder, a contract and the status reasons, and the local
// storage peer as the group's bucket.
#include "tests/support/MessageRecorder.h"
#include "tests/support/ArmazenamentoLocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace testsupport {

class PaginasContrato : public ArmazenamentoLocal {
protected:
    void SetUp() override
    {
        ArmazenamentoLocal::SetUp();
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into cntStatus (idStatus, nmStatus, flAtivo) overriding system value
    values (1, 'ATIVO', true), (3, 'CANCELADO', false) on conflict do nothing;
insert into tbgMotivoCancelamento (idMotivoCancelamento, nmMotivoCancelamento) overriding system value values
    (1, 'NÃO INFORMADO'), (2, 'DIFICULDADE FINANCEIRA'), (7, 'MUDANÇA DE CIDADE'), (13, 'CANCELADO PELA EMPRESA'),
    (14, 'FRAUDE'), (20, 'DETERMINAÇÃO JUDICIAL');
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (701, 'MARIA DA SILVA', '52998224725', true);
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, dtAdesao) overriding system value
    values (501, 1001, 701, 1, '2020-03-05'), (502, 1002, 701, 1, '2021-04-06');
)"));
    }
    // A local file of the test.
    QString grava(const QString &nome, const QByteArray &bytes)
    {
        const QString caminho = tmp.path() + QLatin1Char('/') + nome;
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return caminho;
    }
    // What the peer keeps for an object of the bucket, waited for until it is the expected bytes.
    static QByteArray noPeer(const QString &key, const QByteArray &esperado)
    {
        return bytesNoPeer(QStringLiteral("documentos"), key, esperado);
    }
    static bool existeNoPeer(const QString &key) { return QFileInfo::exists(ArmazenamentoLocal::noPeer(QStringLiteral("documentos"), key)); }
};

} // namespace testsupport
