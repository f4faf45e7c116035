#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// A person's last wishes: the ten wishes in screen order and the notice data this screen only keeps.
class TUltimoDesejo {
public:
    static const QStringList Campos;   // dsMusica ... dsOutros, in screen order

    int idPessoa = 0;
    bool Carregado = false;            // a row exists
    QString nmPessoa;                  // display name from vwPessoa (when a row exists)
    QStringList Desejos;               // one text per field of Campos
    QVariant dtRegistro;
    QVariant dtAviso;
    QVariant nmPessoaAvisada;

    // Loads the person's row; false when there is none.
    bool Carrega(int id);
    // Inserts or updates; a refusal throws db::ProcedimentoRecusado ("Não foi possível salvar o último
    // desejo." when the server gives no reason).
    void Grava();
};
