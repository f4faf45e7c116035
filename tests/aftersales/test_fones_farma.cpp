// The SMS phone update through its window and the phone dialog (typed keys, the picker's answer), and the
// pharmacy questionnaire's saved rows.
#include "tests/aftersales/FixtureMonitor.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"

#include "aftersales/telas/frmAtualizaFonesClientes.h"
#include "aftersales/telas/frmEditaFone.h"
#include "aftersales/telas/frmQuestionarioFarma.h"
#include "core/ui/IntegerEdt.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>

using testsupport::MessageRecorder;
using testsupport::QuandoModal;

namespace {

void digita(QWidget *w, const QString &texto)
{
    w->setFocus();
    for (const QChar ch : texto) {
        const int tecla = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : 0;
        QKeyEvent p(QEvent::KeyPress, tecla, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &p);
        QKeyEvent r(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &r);
    }
}

void duploClique(QTreeWidget *lista, int linha)
{
    const QPoint pos = lista->visualItemRect(lista->topLevelItem(linha)).center();
    const QPointF global = lista->viewport()->mapToGlobal(pos);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(pos), global, Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lista->viewport(), &e);
    }
}

} // namespace

class Fones : public testsupport::FixtureMonitor {
protected:
    void SetUp() override
    {
        FixtureMonitor::SetUp();
        if (HasFatalFailure())
            return;
        // The holder has a number; dependant 703 died and is not listed.
        sql(QStringLiteral("update tbgPessoa set cdFoneSMS = '8533334444' where idPessoa = 701;"
                           "update tbgPessoaFisica set dtFalecimento = '2024-01-01' where idPessoa = 703;"));
    }

    std::unique_ptr<TfrmAtualizaFonesClientes> janela()
    {
        auto f = std::make_unique<TfrmAtualizaFonesClientes>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->DefineSeletor([](QWidget *) {
            return QVariantMap{{QStringLiteral("idContrato"), 501}, {QStringLiteral("cdContrato"), 1001},
                               {QStringLiteral("dtNovaAdesao"), QDate(2020, 3, 5)}, {QStringLiteral("nmFilial"), QStringLiteral("MATRIZ")},
                               {QStringLiteral("Titular"), QStringLiteral("MARIA DA SILVA")}};
        });
        f->resize(700, 420);
        f->show();
        return f;
    }

    // Double-clicks the person's row and types `numero` in the phone dialog; the dialog's messages are
    // answered and it is cancelled when it stays open.
    void novoFone(TfrmAtualizaFonesClientes &f, int linha, const QString &numero)
    {
        QuandoModal([numero](QWidget *w) {
            auto *dlg = qobject_cast<TfrmEditaFone *>(w);
            ASSERT_TRUE(dlg);
            digita(dlg->edtFoneSMS, numero);
            dlg->btnOK->click();
            if (dlg->isVisible())
                dlg->btnCancelar->click();
        });
        duploClique(f.lsvPessoas, linha);
    }
};

// The phone dialog refuses a fixed line and a mobile without the leading 9, and shows an accepted number
// formatted in the row; nothing is written until "Atualizar".
TEST_F(Fones, DialogoDoTelefone)
{
    struct Caso {
        QString digitado, mensagem, novoFone;
    } casos[] = {
        {QStringLiteral("8599990000"), QStringLiteral("Informe o Telefone Completo"), QString()},
        {QStringLiteral("85899990000"), QStringLiteral("Telefone Incorreto!"), QString()},
        {QStringLiteral("85999990000"), QString(), QStringLiteral("(85) 9 9999-0000")},
    };
    auto f = janela();
    ASSERT_EQ(f->lsvPessoas->topLevelItemCount(), 2);
    EXPECT_EQ(f->lblContrato->text(), QStringLiteral("Contrato: 1001"));
    EXPECT_EQ(f->lblAdesao->text(), QStringLiteral("Adesão: 05/03/2020"));
    EXPECT_EQ(f->lsvPessoas->topLevelItem(0)->text(2), QStringLiteral("(85) 3333-4444"));
    for (const Caso &c : casos) {
        MessageRecorder msgs;
        novoFone(*f, 0, c.digitado);
        EXPECT_EQ(msgs.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.digitado.toStdString();
        EXPECT_EQ(f->lsvPessoas->topLevelItem(0)->text(3), c.novoFone) << c.digitado.toStdString();
    }
    EXPECT_EQ(conta(QStringLiteral("select count(*) from cntAtualizacaoContatoSms")), 0);
}

// Two persons changed: two change rows, the numbers carried into the persons, two contract events of
// type 10 telling the old and the new number; the list shows the stored numbers and locks until another
// contract is chosen.
TEST_F(Fones, GravaNumeroEEventoDeCadaPessoa)
{
    MessageRecorder msgs;
    auto f = janela();
    novoFone(*f, 0, QStringLiteral("85999990000"));
    novoFone(*f, 1, QStringLiteral("85988881111"));
    f->btnAtualizar->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Dados Alterado Com Sucesso!")});
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(idPessoa || ':' || cdFone || ':' || idUsuario || ':' || nmLogin, ' '"
                                        " order by idRegistro) from cntAtualizacaoContatoSms where idContrato = 501"))
                  .toString(),
              QStringLiteral("701:85999990000:9001:filial 702:85988881111:9001:filial"));
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(cdFoneSMS, ' ' order by idPessoa) from tbgPessoa where idPessoa in (701, 702)"))
                  .toString(),
              QStringLiteral("85999990000 85988881111"));
    EXPECT_EQ(ownerValue(QStringLiteral("select string_agg(dsSuma, '|' order by idEventoContrato) from cntEventoContrato"
                                        " where idContrato = 501 and idTipoEvento = 10 and idPessoa = 9001 and not flAvisar"))
                  .toString(),
              QStringLiteral("Alteração de Telefone do Cliente: MARIA DA SILVA De (85) 3333-4444 para (85) 9 9999-0000|"
                             "Alteração de Telefone do Cliente: JOAO DA SILVA De  para (85) 9 8888-1111"));
    EXPECT_EQ(f->lsvPessoas->topLevelItem(0)->text(2), QStringLiteral("(85) 99999-0000"));
    EXPECT_TRUE(f->lsvPessoas->topLevelItem(0)->text(3).isEmpty());
    EXPECT_FALSE(f->btnAtualizar->isEnabled());
    EXPECT_FALSE(f->gbPessoas->isEnabled());
}

// The number already stored records nothing; a refused event takes its change row back with it.
TEST_F(Fones, NadaAGravarOuEventoRecusado)
{
    {
        MessageRecorder msgs;
        sql(QStringLiteral("update tbgPessoa set cdFoneSMS = '85999990000' where idPessoa = 701"));
        auto f = janela();
        novoFone(*f, 0, QStringLiteral("85999990000"));
        f->btnAtualizar->click();
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não Foram Encontradas Informações a Serem Alteradas!")});
        EXPECT_TRUE(f->btnAtualizar->isEnabled());
    }
    {
        MessageRecorder msgs;
        // The event's procedure refuses: neither the change row nor the person's number stays.
        sql(QStringLiteral("create function fnRecusaEvento() returns trigger language plpgsql as $$"
                           " begin raise exception 'evento recusado'; end $$;"
                           "create trigger tgRecusaEvento before insert on cntEventoContrato for each row execute function fnRecusaEvento();"));
        auto f = janela();
        novoFone(*f, 1, QStringLiteral("85988881111"));
        f->btnAtualizar->click();
        ASSERT_EQ(msgs.messages.size(), 2);
        EXPECT_TRUE(msgs.texts().at(0).startsWith(QStringLiteral("Erro ao Alterar O telefone de JOAO DA SILVA")));
        EXPECT_EQ(msgs.texts().at(1), QStringLiteral("Não Foram Encontradas Informações a Serem Alteradas!"));
        EXPECT_EQ(conta(QStringLiteral("select count(*) from cntAtualizacaoContatoSms")), 0);
        EXPECT_TRUE(ownerValue(QStringLiteral("select cdFoneSMS from tbgPessoa where idPessoa = 702")).isNull());
    }
}

// The pharmacy questionnaire stores the positions of the choices; a fresh window and the reset after a
// save leave no pharmacy (-1), and an emptied number edit counts 0.
TEST_F(Fones, QuestionarioFarmaGravaPosicoes)
{
    MessageRecorder msgs;
    TfrmQuestionarioFarma f;
    f.show();
    f.btnSalvar->click();
    f.edtEdtCdContrato->setValor(1001);
    f.cbbValor->setCurrentIndex(4);
    f.rdbEsporadico->click();
    f.cbbQtdContinuo->setCurrentIndex(2);
    f.cbbFormaPagamento->setCurrentIndex(3);
    f.cbbFarmacia->setCurrentIndex(5);
    f.rdbPerfumariaNao->click();
    f.rdbEntregaNao->click();
    f.edtEdtDiaMedicamento->setValor(15);
    f.edtDiaPagamento->clear();
    f.btnSalvar->click();
    f.btnSalvar->click();
    EXPECT_EQ(msgs.texts(), QStringList(3, QStringLiteral("Questionário salvo com sucesso!")));
    EXPECT_EQ(ownerValue(QStringLiteral(
                  "select string_agg(concat_ws(',', contrato, valor, continuo, qtdContinuo, formaPagamento, farmacia, perfumaria,"
                  " diaMedicamento, diaPagamento, entrega, idUsuario), ' ' order by idQuestionarioFarmaTavoro)"
                  " from tbgQuestionarioFarmaTavoro"))
                  .toString(),
              QStringLiteral("0,0,1,0,0,-1,1,1,1,1,9001 1001,4,0,2,3,5,0,15,0,0,9001 0,0,1,0,0,-1,1,1,1,1,9001"));
}
