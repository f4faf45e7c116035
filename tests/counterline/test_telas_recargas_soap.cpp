// The SOAP, form-post and manual launch screens through their widgets, against the local peers.
#include "PeerRedeTrel.h"

#include "core/Local.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/MessageSink.h"
#include "core/ui/Tag.h"
#include "core/util/IniFile.h"
#include "counterline/telas/frmCadRecargas.h"
#include "counterline/telas/frmRecargaRedetrel.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using redetrelteste::kNs;
using redetrelteste::PeerRedeTrel;
using redetrelteste::soap;

class TelasRedeTrel : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql("insert into tbgFilial (idFilial, nmFilial) overriding system value values (1, 'MATRIZ')");
        sql("update tbgFilial set cdOrigemRT = 'ORIG', cdEstabelecimentoRT = 'EST1', nmLojaRV = 'LOJA1', nmLoginRV = 'login1'"
            " where idFilial = 1; insert into tbgFilialSegredo (idFilial, cdSenhaRT, cdSenhaRV) values (1, 'senha-rt', 'senha-rv')");
        sql("insert into anOperadora (idOPeradora, nmOPeradora, flOnline) overriding system value values (1, 'OI', true), (4, 'CLARO', true)");
        sql("insert into anRegionalVO (idOPeradora, cdRegional, nmRegional, vlRecarga) values (1, '11', 'OI NE', 15.00), (4, '41', 'CL', 20)");
        sql("insert into anDDDRegionalVO (idRegionalVO, cdDDD) select idRegionalVO, '88' from anRegionalVO");
        sql("insert into anOcorrenciaRedeTrel values ('CONFIRMACAO', 0, 'Confirmada'), ('STATUS_CONFIRMACAO', 2, 'Efetivada')");
        sql("insert into cntParametro (nmParametro, vlReal) values ('ONDRELA - Valor Minimo para gerar boleto', 15)");
        sql("insert into cardOperadora (nmOperadora, flRecarga) values ('OI', true)");
        Local->Ini = std::make_unique<TIniFile>(dir.filePath(QStringLiteral("Config.ini")));
        Local->Ini->WriteString(QStringLiteral("RedeTrel"), QStringLiteral("Url"), peer.urlSoap());
        Local->Ini->WriteString(QStringLiteral("RedeTrel"), QStringLiteral("Namespace"), kNs);
        Local->Ini->WriteString(QStringLiteral("RedeTrel"), QStringLiteral("HostHttp"), QStringLiteral("127.0.0.1"));
        usuario = entraComo(801, QStringLiteral("CAIXA"), {107051016, 107050002, 106040041});
        sql(QStringLiteral("update segUsuario set idFilial = 1 where idPessoa = %1").arg(usuario));
        Local->idFilialUsuario = 1;
        DefineExibidorModal([this](QDialog *d) {
            dialogos << d->objectName();
            return resposta;
        });
    }
    void TearDown() override
    {
        DefineExibidorModal({});
        DbTest::TearDown();
    }
    testsupport::MessageRecorder msgs;
    PeerRedeTrel peer;
    QTemporaryDir dir;
    int usuario = 0;
    QStringList dialogos;
    int resposta = mrOk;
};

TEST_F(TelasRedeTrel, SemMaquinaNadaEnviadoEFecha)
{
    TfrmRecargaRedetrel f;
    EXPECT_EQ(Tag(&f), 107051016);
    f.show();
    EXPECT_EQ(msgs.last(), QStringLiteral("Chave de Acesso Diário Não Pode Ser Encontrado!\nERRO : \nTela Será Fechada!"));
    EXPECT_TRUE(peer.pedidos().isEmpty());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(TelasRedeTrel, VendaPelaJanelaVoltaAEntrada)
{
    sql("insert into anMaquinaRedetrel (idFilial, cdMAC, cdToken, cdTerminalRT, dtConsulta)"
        " values (1, 'AA-BB', 'TOK-HOJE', 'T1', localtimestamp)");
    TfrmRecargaRedetrel f;
    f.show();
    ASSERT_TRUE(f.isVisible()) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(peer.pedidos().isEmpty()) << "today's token reused";
    EXPECT_EQ(f.cbbOperadora->count(), 2);
    EXPECT_EQ(f.cbbArea->itemText(0), QStringLiteral("--DDD--"));

    const struct {
        int area;
        const char *numero;
        const char *msg;
    } casos[] = {{0, "999999999", "Informe o DDD"},
                 {1, "", "Informe o telefone da Recarga!"},
                 {1, "899999999", "O número deve Se Iniciar com o Prefixo 9!"},
                 {1, "999999999", "Informe o Valor da Recarga!"}};
    for (const auto &c : casos) {
        f.cbbArea->setCurrentIndex(c.area);
        f.edtNumero->setText(QString::fromLatin1(c.numero));
        f.btnRecarga->click();
        EXPECT_EQ(msgs.last(), QString::fromUtf8(c.msg)) << c.numero;
    }
    EXPECT_TRUE(dialogos.isEmpty());

    // The area, then the OI logo: the OI values of that area code.
    f.cbbArea->setCurrentIndex(1);
    f.lblFiltroOI->click();
    EXPECT_EQ(f.cbbOperadora->currentText(), QStringLiteral("OI"));
    ASSERT_EQ(f.cbbValor->count(), 2);
    EXPECT_EQ(f.cbbValor->itemText(1), QStringLiteral("15.00 - OI"));
    f.cbbValor->setCurrentIndex(1);
    f.edtNumero->setText(QStringLiteral("999999999"));
    peer.responde(QStringLiteral("autorizarTransacaoPorEstabelecimento"),
                  soap(QStringLiteral("autorizarTransacaoPorEstabelecimento"),
                       QStringLiteral("<codigoRetorno>0</codigoRetorno><statusRecarga>1</statusRecarga><nsuHost>77</nsuHost>"
                                      "<numeroTelefone>88999999999</numeroTelefone><codigoRegional>11</codigoRegional>"
                                      "<valorFace>1500</valorFace><dataAutorizacao>2026-12-14T08:00:00</dataAutorizacao>"
                                      "<mensagemOperadora>ok</mensagemOperadora>")));
    peer.responde(QStringLiteral("confirmarTransacaoTerminal"),
                  soap(QStringLiteral("confirmarTransacaoTerminal"),
                       QStringLiteral("<codigoRetorno>0</codigoRetorno><statusRecarga>2</statusRecarga>")));
    msgs.clear();
    f.btnRecarga->click();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("frmConfirmaRecarga")});
    EXPECT_EQ(msgs.texts().value(0), QStringLiteral("Confirmada\nEfetivada"));
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("INFORMAÇÃO"))) << "the minimum reached";
    EXPECT_EQ(ownerValue("select nnFonePIN || '|' || vlLancamento from cardLancamento").toString(),
              QStringLiteral("(88)99999-9999|15.00"));
    EXPECT_EQ(f.cbbArea->currentIndex(), 0);
    EXPECT_EQ(f.cbbValor->count(), 1);
    EXPECT_EQ(f.lblOI->text(), QStringLiteral("R$ 15,00"));
}

TEST_F(TelasRedeTrel, FormularioRecusaPrefixo)
{
    sql("insert into cardOperadora (nmOperadora, flRecarga) values ('TIM', true);"
        " insert into cardProdutos (idOperadora, cdProduto, nmProduto, vlProduto) select idOperadora, 'P' || idOperadora, 'R$ 15', 15 from cardOperadora;"
        " insert into cntParametro (nmParametro, vlTexto) values ('URL SISTEMA RECARGA', 'http://127.0.0.1:1/x')");
    TfrmCadRecargas f;
    EXPECT_EQ(Tag(&f), 107050002);
    f.show();
    ASSERT_TRUE(f.isVisible()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(f.SenhaR, QStringLiteral("senha-rv"));
    f.lblFiltroTim->click();
    EXPECT_EQ(f.cbbOperadora->currentText(), QStringLiteral("TIM"));
    ASSERT_EQ(f.cbbValor->count(), 2);
    f.edtNumero->setText(QStringLiteral("8499"));
    f.edtNumeroExit();
    EXPECT_EQ(msgs.last(), QStringLiteral("Número Incompleto!"));
    f.cbbValor->setCurrentIndex(1);
    f.edtNumero->setText(QStringLiteral("8438881" "1234"));
    f.btnRecarga->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("O número deve Se Iniciar com o Prefixo 9!"));
    EXPECT_TRUE(dialogos.isEmpty());
}

TEST_F(TelasRedeTrel, LancamentoDeChipAteZerar)
{
    sql("insert into estTipoMovimento (idTipoMovimento, nmMovimento) overriding system value values (12, 'SAÍDA');"
        " insert into estItem (nmItem) values ('CHIP'); insert into estLocal (nmLocal, idFilial) values ('CHIPS', 1);"
        " insert into estItemLocal (idItem, idLocal, qtEstoque) select i.idItem, l.idLocal, 1 from estItem i, estLocal l;"
        " insert into anOperadora (idOPeradora, nmOPeradora, flOnline, idItem, vlItem) overriding system value"
        "   select 6, 'CHIP TIM', false, idItem, 10 from estItem");
    sql(QStringLiteral("insert into estUsuarioLocal (idUsuario, idLocal) select %1, idLocal from estLocal").arg(usuario));
    Local->dtServidor = ownerValue("select localtimestamp").toDateTime();
    TfrmRecargaLancamento f;
    EXPECT_EQ(Tag(&f), 106040041);
    f.show();
    ASSERT_EQ(f.cbbOperadora->count(), 1) << "the on-line operators are not offered to this branch";
    EXPECT_EQ(f.edtvlRecarga->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(f.edtvlRecarga->isReadOnly());
    f.edtDataRecarga->setText(Local->dtServidor.date().addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    f.btnEfetuarRecarga->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data da Venda Não pode Ser Maior que a Data Atual!"));

    f.edtDataRecarga->setText(Local->dtServidor.date().toString(QStringLiteral("dd/MM/yyyy")));
    msgs.clear();
    f.btnEfetuarRecarga->click();
    ASSERT_GE(msgs.texts().size(), 2) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(msgs.texts().at(0).startsWith(QStringLiteral("Seu Estoque de CHIP Chegou a ZERO!")));
    EXPECT_EQ(msgs.texts().at(1), QStringLiteral("Lançamento Registrado com sucesso. Deseja efetuar uma nova?"));
    EXPECT_EQ(ownerValue("select qtEstoque::integer from estItemLocal").toInt(), 0);
    f.btnEfetuarRecarga->click();
    EXPECT_TRUE(msgs.last().endsWith(QStringLiteral("A Qtd. Atual é de: 0"))) << msgs.last().toStdString();
    EXPECT_EQ(ownerValue("select count(*) from cardLancamento").toInt(), 1);
}

TEST_F(TelasRedeTrel, ListaDaRedeCancelaALinha)
{
    sql(QStringLiteral("insert into cardLancamento (dtLancamento, vlLancamento, idUsuarioLancamento, idFilialLancamento,"
                       " nmOperadora, flPIN, nnFonePIN, cdNsuLote) values (localtimestamp, 15, %1, 1, 'OI', false,"
                       " '(88)99999-9999', '5000000000')").arg(usuario));
    TfrmConsultaRecargasRT f;
    f.CodOriRT = QStringLiteral("ORIG");
    f.SenhaRT = QStringLiteral("senha-rt");
    f.Tok = QStringLiteral("TOK");
    f.show();
    EXPECT_EQ(f.edtLancamento->text(), ownerValue("select to_char(current_date, 'DD/MM/YYYY')").toString());
    EXPECT_EQ(f.cbbStatus->currentText(), QStringLiteral("PENDENTES"));
    EXPECT_FALSE(f.btnCancelar->isEnabled());
    EXPECT_EQ(f.lvLsvRecargas->topLevelItemCount(), 0);
    EXPECT_TRUE(peer.pedidos().isEmpty());

    peer.responde(QStringLiteral("consultarRecargas"),
                  soap(QStringLiteral("consultarRecargas"),
                       QStringLiteral("<codigoRetorno>00</codigoRetorno><recargas><Recarga><status>Pendente</status>"
                                      "<nsuHost>5000000000</nsuHost><numeroTelefone>88999999999</numeroTelefone>"
                                      "<codigoRegional>11</codigoRegional><valorFace>1500</valorFace>"
                                      "<dataAutorizacao>2019-05-10T14:33:12.5-03:00</dataAutorizacao></Recarga></recargas>")));
    f.edtLancamento->setText(QStringLiteral("10/05/2019"));
    f.btnAtualiza->click();
    EXPECT_TRUE(f.btnCancelar->isEnabled());
    ASSERT_EQ(f.lvLsvRecargas->topLevelItemCount(), 1);
    const QTreeWidgetItem *it = f.lvLsvRecargas->topLevelItem(0);
    EXPECT_EQ(it->text(0), QStringLiteral("OI"));
    EXPECT_EQ(it->text(1), QStringLiteral("R$ 15,00"));
    EXPECT_EQ(it->text(2), QStringLiteral("(88) 999999999"));
    EXPECT_EQ(it->text(3), QStringLiteral("10/05/2019 14:33"));

    f.btnCancelar->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("Selecione a Recarga na qual deseja Cancelar!"));
    f.lvLsvRecargas->setCurrentItem(f.lvLsvRecargas->topLevelItem(0));
    peer.responde(QStringLiteral("cancelarRecarga"),
                  soap(QStringLiteral("cancelarRecarga"), QStringLiteral("<codigoRetorno>0</codigoRetorno><statusRecarga>3</statusRecarga>")));
    f.btnCancelar->click();
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("SUCESSO\n")));
    EXPECT_EQ(f.lvLsvRecargas->topLevelItemCount(), 0);
    EXPECT_EQ(ownerValue("select count(*) from cardLancamento").toInt(), 0);

    // An invalid day sends nothing.
    const int antes = peer.pedidos().size();
    f.edtLancamento->setText(QStringLiteral("31/02/2019"));
    f.btnAtualiza->click();
    EXPECT_EQ(msgs.last(), QStringLiteral("A data de Lançamento digitada é inválida!"));
    EXPECT_EQ(peer.pedidos().size(), antes);
}
