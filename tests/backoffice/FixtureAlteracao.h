#pragma once
// Contractual changes: branches 1 and 2, contract 501 (number 1001, branch 1) of holder 701 with dependants 702
// and 703, a branch user with the request codes; the contract's residence and billing street (state SP, city
// CAMPINAS, district CENTRO), seller JOSE VENDEDOR, due day 10, the main plan 801 "PLANO OURO" (adhesion
// 05/03/2020) and the plan 802 "PLANO DIAMANTE" (insured) a move to which costs 50,00; debit banks 1 and 4.
#include "tests/backoffice/FixtureSolicitacao.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QWidget>

#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// One key pressed and released on a widget, as the user types it.
inline void tecla(QWidget *w, int key, const QString &texto = QString())
{
    QKeyEvent p(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &p);
    QKeyEvent r(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &r);
}

// Characters typed on a widget one by one.
inline void digita(QWidget *w, const QString &texto)
{
    for (const QChar c : texto)
        tecla(w, c.toUpper().unicode(), QString(c));
}

class FixtureAlteracao : public BaseSolicitacao {
protected:
    void SetUp() override
    {
        BaseSolicitacao::SetUp();
        if (HasFatalFailure())
            return;
        sql(QString::fromUtf8(R"(
insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ'), (2, 'FILIAL DOIS')
    on conflict do nothing;
insert into cntStatus (idStatus, nmStatus) values (1, 'ATIVO') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE') on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into cntTipoFatura (idTipoFatura, nmTipoFatura) overriding system value values (2, 'MENSALIDADE'), (14, 'ADESÃO')
    on conflict do nothing;
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values
    (701, 'MARIA DA SILVA', '52998224725', true), (702, 'JOAO DA SILVA', '12345678900', true),
    (703, 'ANA DA SILVA', '11144477735', true);
insert into tbgPessoaFisica (idPessoa, cdCPF, dtNascimento) values (701, '52998224725', '1970-01-01'),
    (702, '12345678900', '2000-01-01'), (703, '11144477735', '2001-01-01');
insert into cntContrato (idContrato, cdContrato, idPessoa, idFilial, idStatus, idTipo, dtAdesao, idStatusAdimplenciaComercial)
    overriding system value values (501, 1001, 701, 1, 1, 1, '2020-03-05', 1);
insert into cntDependente (idContrato, idPessoa, sqDependente) values (501, 702, 1), (501, 703, 2);
)"));
        entraComo(9001, QStringLiteral("filial"), codigos());
        sql(QStringLiteral("insert into segVisibilidadeFilial (idUsuario, idFilial) values (9001, 1) on conflict do nothing"));
        sql(QString::fromUtf8(R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) overriding system value values (91, 'SAO PAULO', 'SP'), (92, 'MINAS', 'MG');
insert into tbgCidade (idCidade, nmCidade, idEstado) overriding system value values (91, 'SAO PAULO', 91), (92, 'CAMPINAS', 91);
insert into tbgBairro (idBairro, nmBairro, idCidade) overriding system value values (91, 'CENTRO', 92), (92, 'VILA NOVA', 92),
    (93, 'ACLIMACAO', 91);
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) overriding system value values
    (91, 'RUA DAS FLORES', '13010-000', 91), (92, 'AVENIDA BRASIL', null, 91), (93, 'RUA SEM SAIDA', '13020-000', 92);
insert into dbFolha.folFuncionario (idFuncionario, nmFuncionario) overriding system value values (91, 'JOSE VENDEDOR');
insert into cntServico (idServico, dsServico, flQuorvane, flUnico, flAtivo, flSeguro) overriding system value values
    (801, 'PLANO OURO', true, true, true, false), (802, 'PLANO DIAMANTE', true, true, true, true);
insert into cntServicoMigracao (idServicoAntigo, idServicoNovo, vlMigracao) values (801, 802, 50);
insert into cntServicoContrato (idContrato, idServico, dtAdesao, dtCarencia, idFuncionario)
    values (501, 801, '2020-03-05', '2020-06-03', 91);
insert into tbgBanco (idBanco, nmBanco, flGeraDebito) overriding system value values (1, 'BANCO DO BRASIL', true),
    (4, 'CAIXA', true), (5, 'BANCO ANTIGO', false) on conflict (idBanco) do update set flGeraDebito = excluded.flGeraDebito;
update cntContrato set idLogradouroReside = 91, nnEnderecoReside = '10', idLogradouroCobra = 91, nnEnderecoCobra = '10',
       idFuncionario = 91, ddVencimento = 10 where idContrato = 501;
update tbgPessoa set dsEmail = 'maria@exemplo.com', cdTelefones = '(19) 3333-4444', cdFoneSMS = '19988887777' where idPessoa = 701;
)"));
    }

    virtual QList<int> codigos() const { return {backoffice::op::Tela, backoffice::op::Excluir}; }

    // One column of the only change record.
    QVariant coluna(const char *c) { return ownerValue(QStringLiteral("select %1 from cpdAlteracaoContratual").arg(QLatin1String(c))); }
};

} // namespace testsupport
