// Rejections of branch requests: the rows and the one history row a new rejection writes, all or nothing;
// the rejections screen through its widgets with the type dialog (include, alter, correct, delete, the list's
// first 25 rows and its searches); the rejection types registry under its codes.
#include "tests/backoffice/FixtureSolicitacao.h"
#include "backoffice/atendimento/Rejeicoes.h"
#include "backoffice/cpd/frmCadRejeicoes.h"
#include "backoffice/cpd/frmCadTipoRejeicao.h"
#include "backoffice/cpd/frmCadastraRejeicaoCPD.h"
#include "core/db/DbError.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ExibicaoModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::MessageRecorder;

namespace {

constexpr int kFila = 104240000;

class Rejeicoes : public testsupport::FixtureSolicitacao {
protected:
    void SetUp() override
    {
        FixtureSolicitacao::SetUp();
        if (HasFatalFailure())
            return;
        sql(QStringLiteral("insert into cpdTipoRejeicao (idTipoRejeicao, nmTipoRejeicao) overriding system value values"
                           " (1, 'DOCUMENTAÇÃO INCOMPLETA'), (2, 'ASSINATURA AUSENTE'), (3, 'DADOS DIVERGENTES');"
                           "select setval(pg_get_serial_sequence('cpdtiporejeicao', 'idtiporejeicao'), 3)"));
        idSolicitacao = solicitacao(1);
        entraComo(9100, QStringLiteral("cpd"), {kFila});
        Local->idFilialUsuario = 2;
    }
    void TearDown() override
    {
        DefineExibidorModal({});
        FixtureSolicitacao::TearDown();
    }

    atendimento::TNovaRejeicao nova(const QList<int> &tipos, bool contrato) const
    {
        atendimento::TNovaRejeicao r;
        r.idSolicitacao = idSolicitacao;
        r.flSolicitacao = contrato;
        r.cdContrato = QStringLiteral("1001");
        r.idsTipoRejeicao = tipos;
        r.dsRejeicao = QStringLiteral("Falta a cópia do RG");
        r.flRetorno = false;
        r.flPermiteAlteracaoVendedor = true;
        return r;
    }
    int rejeicoes() { return conta(QStringLiteral("select count(*) from cpdRejeicao where idSolicitacao = %1").arg(idSolicitacao)); }
    int historicos() { return conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 5")); }

    // The type dialog as the user fills it: each type chosen in the combo and added, the reason, OK.
    void respondeDialogo(const QStringList &tipos, const QString &motivo, bool retorno = true, bool vendedor = false)
    {
        DefineExibidorModal([=](QDialog *d) {
            auto *f = qobject_cast<TfrmCadastraRejeicaoCPD *>(d);
            if (!f)
                return 2;
            f->show();
            for (const QString &t : tipos) {
                f->cbbTipoRejeicao->setCurrentIndex(f->cbbTipoRejeicao->findText(t));
                f->btnAdicionar->click();
            }
            f->mmoDsRejeicao->setPlainText(motivo);
            f->chkRetorno->setChecked(retorno);
            f->chkPermiteRetornoVendedor->setChecked(vendedor);
            f->btnGravar->click();
            return f->result();
        });
    }

    TfrmCadRejeicoes *abre(bool contrato = true)
    {
        auto *f = new TfrmCadRejeicoes;
        f->idSolicitacao = idSolicitacao;
        f->flSolicitacao = contrato;
        f->cdContrato = QStringLiteral("1001");
        f->show();
        return f;
    }
    static void linha(TfrmCadRejeicoes &f, int i)
    {
        f.dbg->setCurrentIndex(f.dbg->model()->index(i, 0));
        f.dbg->syncCurrentRow();
    }

    int idSolicitacao = 0;
};

} // namespace

// One row per chosen type in the chosen order, repeats included, each with the same reason and flags, the
// server's time and the user; a sale request gets one history row of type 5 at the user's branch, a
// contract request none.
TEST_F(Rejeicoes, ANewRejectionWritesOneRowPerType)
{
    struct Caso {
        const char *nome;
        QList<int> tipos;
        bool contrato;
        int historicos;
    };
    for (const Caso &c : {Caso{"venda com três tipos", {3, 1, 2}, false, 1}, Caso{"contrato com tipo repetido", {2, 2}, true, 0}}) {
        sql(QStringLiteral("delete from cpdRejeicao; delete from cntHistoricoContrato"));
        atendimento::TRejeicoes(dm->ADOConnection1, Local->Sessao()).Registra(nova(c.tipos, c.contrato));
        QList<int> gravados;
        for (const QString &t : ownerValue(QStringLiteral("select string_agg(idTipoRejeicao::text, ',' order by idRejeicao)"
                                                          " from cpdRejeicao")).toString().split(QLatin1Char(',')))
            gravados << t.toInt();
        EXPECT_EQ(gravados, c.tipos) << c.nome;
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdRejeicao where dsRejeicao = 'Falta a cópia do RG' and not flRetorno"
                                       " and flPermiteAlteracaoVendedor and idUsuarioRejeita = 9100 and dtRetificada is null"
                                       " and dtRejeitada > localtimestamp - interval '1 minute'")),
                  c.tipos.size())
            << c.nome;
        EXPECT_EQ(historicos(), c.historicos) << c.nome;
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntHistoricoContrato where idTipoHistorico = 5 and cdContrato = 1001"
                                       " and idFilial = 2 and idUsuario = 9100"
                                       " and dsHistorico = 'SOLICITAÇÃO DE PRÉ-CONTRATO REJEITADA'")),
                  c.historicos)
            << c.nome;
    }
}

// A failure anywhere (an unknown type, the second row, the history row, a user without the queue's code)
// leaves no row and no history.
TEST_F(Rejeicoes, AFailingRejectionLeavesNothing)
{
    sql(QStringLiteral("create function falhaNaSegunda() returns trigger language plpgsql as $$ begin"
                       " if new.idTipoRejeicao = 3 then raise exception 'falha na segunda linha'; end if; return new; end $$;"
                       "create function falhaNoHistorico() returns trigger language plpgsql as $$ begin"
                       " raise exception 'falha no histórico'; end $$;"));
    struct Caso {
        const char *nome;
        QString preparo;
        QList<int> tipos;
        QList<int> codigos;
    };
    const QList<Caso> casos = {
        {"tipo inexistente", QString(), {1, 999, 2}, {kFila}},
        {"segunda linha", QStringLiteral("create trigger t before insert on cpdRejeicao for each row execute function falhaNaSegunda()"),
         {1, 3, 2}, {kFila}},
        {"histórico", QStringLiteral("create trigger t before insert on cntHistoricoContrato for each row execute function falhaNoHistorico()"),
         {1, 2}, {kFila}},
        {"sem o código da fila", QString(), {1, 2}, {}},
    };
    int usuario = 9200;
    for (const Caso &c : casos) {
        if (!c.preparo.isEmpty())
            sql(c.preparo);
        ++usuario;
        entraComo(usuario, QStringLiteral("cpd%1").arg(usuario), c.codigos);
        EXPECT_THROW(atendimento::TRejeicoes(dm->ADOConnection1, Local->Sessao()).Registra(nova(c.tipos, false)), std::exception) << c.nome;
        EXPECT_EQ(rejeicoes(), 0) << c.nome;
        EXPECT_EQ(historicos(), 0) << c.nome;
        sql(QStringLiteral("drop trigger if exists t on cpdRejeicao; drop trigger if exists t on cntHistoricoContrato"));
    }
}

// The dialog refuses an empty choice and an empty list; three types added (one twice) become four rows and,
// for a sale, one history row; the screen tells and closes. A server failure leaves the screen open.
TEST_F(Rejeicoes, TheScreenRecordsTheTypesOfTheDialog)
{
    MessageRecorder rec;
    {
        TfrmCadastraRejeicaoCPD d;
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Cadastrar Rejeições"));
        EXPECT_EQ(d.cbbTipoRejeicao->itemText(0), QStringLiteral("--ESCOLHA UM TIPO--"));
        EXPECT_EQ(d.cbbTipoRejeicao->itemText(1), QStringLiteral("ASSINATURA AUSENTE"));
        d.btnAdicionar->click();
        EXPECT_EQ(rec.last(), QStringLiteral("Informe o Tipo De Rejeição a Ser Adicionada"));
        EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
        d.btnGravar->click();
        EXPECT_EQ(rec.last(), QStringLiteral("Adicione Pelo Menos um tipo de rejeição"));
        EXPECT_TRUE(d.isVisible());
    }

    QPointer<TfrmCadRejeicoes> f = abre(false);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cadastro de Rejeições"));
    EXPECT_EQ(f->cbbTipoRejeicao->itemText(0), QStringLiteral("-- SELECIONE UM TIPO"));
    respondeDialogo({QStringLiteral("DADOS DIVERGENTES"), QStringLiteral("ASSINATURA AUSENTE"), QStringLiteral("DADOS DIVERGENTES")},
                    QStringLiteral("Conferir os dados"), false, true);
    f->tbtInclui->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Rejeições Cadastradas com Sucesso")) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(idTipoRejeicao::text, ',' order by idRejeicao) from cpdRejeicao"
                                        " where dsRejeicao = 'Conferir os dados' and not flRetorno and flPermiteAlteracaoVendedor"))
                  .toString(),
              QStringLiteral("3,2,3"));
    EXPECT_EQ(historicos(), 1);
    EXPECT_FALSE(f && f->isVisible());
    delete f;

    // Without the queue's code the server refuses: the message, nothing written, the screen stays.
    entraComo(9101, QStringLiteral("semfila"), {});
    f = abre(false);
    respondeDialogo({QStringLiteral("ASSINATURA AUSENTE")}, QStringLiteral("Outro"));
    f->tbtInclui->click();
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("Erro ao GRavar"))) << rec.last().toStdString();
    EXPECT_EQ(rec.messages.last().kind, MessageSink::Kind::Error);
    EXPECT_EQ(rejeicoes(), 3);
    EXPECT_EQ(historicos(), 1);
    EXPECT_TRUE(f->isVisible());
    delete f;
}

// Altering: a corrected rejection is refused; an open one takes the new type and reason, the user who altered
// it, and, with "Corrigida" ticked, the correction stamped once with the correcting user. Saving without a
// type is refused. Deleting removes the row, a corrected one too.
TEST_F(Rejeicoes, AlteringCorrectingAndDeleting)
{
    sql(QStringLiteral("insert into cpdRejeicao (idRejeicao, idSolicitacao, idTipoRejeicao, dsRejeicao, dtRejeitada, dtRetificada,"
                       " idUsuarioRejeita, flRetorno) overriding system value values"
                       " (1, %1, 1, 'Corrigida antes', '2026-01-02 10:00', '2026-01-03 11:00', 9001, true),"
                       " (2, %1, 2, 'Em aberto', '2026-01-04 09:30', null, 9001, true)")
            .arg(idSolicitacao));
    MessageRecorder rec;
    QPointer<TfrmCadRejeicoes> f = abre();
    ASSERT_EQ(f->QRY.recordCount(), 2);
    linha(*f, 0);
    f->tbtAltera->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Esta rejeição esta corrigida e não pode ser alterada."));
    EXPECT_EQ(f->GetOp(), TOperacao::b);

    linha(*f, 1);
    f->tbtAltera->click();
    ASSERT_EQ(f->GetOp(), TOperacao::u);
    EXPECT_EQ(f->mmoDsRejeicao->toPlainText(), QStringLiteral("Em aberto"));
    EXPECT_EQ(f->edtDtRejeitada->text(), QStringLiteral("04-01-2026 09:30"));
    EXPECT_EQ(f->edtDtCorrecao->text(), QString());
    EXPECT_EQ(f->cbbTipoRejeicao->currentText(), QStringLiteral("ASSINATURA AUSENTE"));
    f->cbbTipoRejeicao->setCurrentIndex(0);
    f->tbtGrava->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Selecione o tipo da rejeição."));
    f->cbbTipoRejeicao->setCurrentIndex(f->cbbTipoRejeicao->findText(QStringLiteral("DADOS DIVERGENTES")));
    f->mmoDsRejeicao->setPlainText(QStringLiteral("Corrigido pela filial"));
    f->chbCorrigida->setChecked(true);
    f->tbtGrava->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdRejeicao where idRejeicao = 2 and idTipoRejeicao = 3"
                                   " and dsRejeicao = 'Corrigido pela filial' and idUsuarioRejeita = 9100 and idUsuarioRetifica = 9100"
                                   " and dtRetificada > localtimestamp - interval '1 minute'"
                                   " and dtRejeitada = '2026-01-04 09:30'")),
              1)
        << rec.texts().join('\n').toStdString();
    const QString corrigida = ownerValue(QStringLiteral("select dtRetificada::text from cpdRejeicao where idRejeicao = 2")).toString();

    // Once corrected, no further alteration, on the screen nor on the server. After the save the list holds
    // only the saved rejection.
    ASSERT_EQ(f->QRY.recordCount(), 1);
    linha(*f, 0);
    f->tbtAltera->click();
    EXPECT_EQ(rec.last(), QStringLiteral("Esta rejeição esta corrigida e não pode ser alterada."));
    atendimento::TAlteracaoRejeicao a;
    a.idRejeicao = 2;
    a.idSolicitacao = idSolicitacao;
    a.idTipoRejeicao = 1;
    a.flCorrigida = true;
    EXPECT_THROW(atendimento::TRejeicoes(dm->ADOConnection1, Local->Sessao()).Altera(a), db::ProcedimentoRecusado);
    EXPECT_EQ(ownerValue(QStringLiteral("select dtRetificada::text from cpdRejeicao where idRejeicao = 2")).toString(), corrigida);

    // The whole list again through a search by the request's code; the corrected first one is deleted.
    f->cmbLocalizaPor->setCurrentIndex(0);
    f->EdtTextoLocaliza->setText(QString::number(idSolicitacao));
    f->BtnLocaliza->click();
    ASSERT_EQ(f->QRY.recordCount(), 2);
    linha(*f, 0);
    f->tbtExclui->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdRejeicao where idRejeicao = 1")), 0) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rejeicoes(), 1);
    delete f;
}

// A request with 30 rejections lists the first 25 by key; a search by reason takes every row beginning with
// the text, a search by request code its rows; a code that is no number finds nothing.
TEST_F(Rejeicoes, TheListShowsTheFirst25UnlessSearching)
{
    sql(QStringLiteral("insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, idUsuarioRejeita)"
                       " select %1, 1, case when g % 2 = 0 then 'Par ' else 'Ímpar ' end || g, 9001 from generate_series(1, 30) g")
            .arg(idSolicitacao));
    MessageRecorder rec;
    QPointer<TfrmCadRejeicoes> f = abre();
    ASSERT_EQ(f->QRY.recordCount(), 25);
    f->QRY.last();
    EXPECT_EQ(f->QRY.fieldByName(QStringLiteral("Motivo")).asString(), QStringLiteral("Ímpar 25"));
    struct Busca {
        int por;
        QString texto;
        int linhas;
    };
    for (const Busca &b : {Busca{1, QStringLiteral("Par"), 15}, Busca{1, QStringLiteral("par"), 0},
                           Busca{0, QString::number(idSolicitacao), 30}, Busca{0, QStringLiteral("12a'"), 0}}) {
        f->cmbLocalizaPor->setCurrentIndex(b.por);
        f->EdtTextoLocaliza->setText(b.texto);
        f->BtnLocaliza->click();
        EXPECT_EQ(f->QRY.recordCount(), b.linhas) << b.texto.toStdString();
    }
    delete f;
}

// The registry: its caption and list, writes under its three codes, a type in use is not deleted, and
// without the include code the server writes nothing.
TEST_F(Rejeicoes, RejectionTypesRegistry)
{
    sql(QStringLiteral("insert into cpdRejeicao (idSolicitacao, idTipoRejeicao, dsRejeicao, idUsuarioRejeita) values (%1, 1, 'x', 9001)")
            .arg(idSolicitacao));
    entraComo(9102, QStringLiteral("tipos"), {106060060, 106060061, 106060062, 106060063});
    MessageRecorder rec;
    QPointer<TfrmCadTipoRejeicao> f = new TfrmCadTipoRejeicao;
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cadastro de Rejeição"));
    ASSERT_EQ(f->QRY.recordCount(), 3);
    f->QRY.first();
    EXPECT_EQ(f->QRY.fieldByName(QStringLiteral("Rejeição")).asString(), QStringLiteral("ASSINATURA AUSENTE"));
    f->cmbLocalizaPor->setCurrentIndex(0);
    f->EdtTextoLocaliza->setText(QStringLiteral("dados"));
    f->BtnLocaliza->click();
    EXPECT_EQ(f->QRY.recordCount(), 1);

    f->tbtInclui->click();
    f->edtTipo->setText(QStringLiteral("  FOTO ILEGÍVEL "));
    f->tbtGrava->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdTipoRejeicao where dsTipoRejeicao = 'FOTO ILEGÍVEL'")), 1)
        << rec.texts().join('\n').toStdString();
    const int novo = ownerValue(QStringLiteral("select idTipoRejeicao from cpdTipoRejeicao where dsTipoRejeicao = 'FOTO ILEGÍVEL'")).toInt();
    f->tbtAltera->click();
    f->edtTipo->setText(QStringLiteral("FOTO ILEGÍVEL OU CORTADA"));
    f->tbtGrava->click();
    EXPECT_EQ(ownerValue(QStringLiteral("select nmTipoRejeicao from cpdTipoRejeicao where idTipoRejeicao = %1").arg(novo)).toString(),
              QStringLiteral("FOTO ILEGÍVEL OU CORTADA"));
    f->tbtExclui->click();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdTipoRejeicao where idTipoRejeicao = %1").arg(novo)), 0)
        << rec.texts().join('\n').toStdString();

    // Type 1 is in use.
    f->EdtTextoLocaliza->setText(QStringLiteral("DOCUMENTAÇÃO"));
    f->BtnLocaliza->click();
    ASSERT_EQ(f->QRY.recordCount(), 1);
    f->dbg->setCurrentIndex(f->dbg->model()->index(0, 0));
    f->tbtExclui->click();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("Este tipo de rejeição está em uso e não pode ser excluído."))) << rec.last().toStdString();
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdTipoRejeicao where idTipoRejeicao = 1")), 1);

    entraComo(9103, QStringLiteral("semcodigo"), {106060060});
    db::StoredProc sp(QStringLiteral("SPIcpdTipoRejeicao"), &dm->ADOConnection1);
    EXPECT_THROW(sp.executa({{QStringLiteral("dsTipoRejeicao"), QStringLiteral("OUTRO")},
                             {QStringLiteral("idTipoRejeicao"), QVariant(), db::ParamDir::Out},
                             {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}}),
                 db::ProcedimentoRecusado);
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cpdTipoRejeicao where nmTipoRejeicao = 'OUTRO'")), 0);
    delete f;
}
